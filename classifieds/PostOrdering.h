#pragma once

#include "classifieds/ListingLists.h"
#include "classifieds/Post.h"

#include <optional>
#include <string_view>
#include <vector>

namespace harrowmere {

enum class PostOrder { mostRecent, lowPrice, highPrice };

// "MR", "LP" and "HP" of the filter page; any other code sorts most recent first.
PostOrder postOrderFromCode(std::string_view code);

// Sorts by price or by date. Posts lacking the compared field come first, in the order they
// had; the rest follow in the chosen order.
void sortPosts(std::vector<Post>& posts, PostOrder order);

// The posts whose category number is one of those the sub-category of that name carries
// (case-sensitive, whatever its parent category); posts without a number go.
std::vector<Post> postsInSubCategory(const std::vector<Post>& posts,
                                     const std::vector<SubCategory>& subCategories, std::string_view name);

// The names of the sub-categories of a category code, in list order, each once, after
// "Category" (which stands for all of them).
std::vector<std::string> subCategoryNames(const std::vector<SubCategory>& subCategories,
                                          std::string_view parentCategory);

// The posts whose title holds the search text, case ignored; posts without a title never match.
std::vector<Post> postsMatchingTitle(const std::vector<Post>& posts, std::string_view searchText);

// "Category": the sub-category choice that keeps every post.
inline constexpr std::string_view allSubCategories = "Category";

} // namespace harrowmere
