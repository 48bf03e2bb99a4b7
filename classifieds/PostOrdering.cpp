/*
 * Sorts posts and narrows them by sub-category or title. Sorting changes the given vector in
 * place, whereas the two filters return copies in the original order and leave their input as it
 * was, so the full list stays available for another choice.
 */
#include "classifieds/PostOrdering.h"

#include "menus/UnicodeText.h"

#include <algorithm>

namespace harrowmere {
namespace {

// Both price orders share the asking price; their direction is decided in sortPosts.
const std::optional<std::int64_t>& sortField(const Post& post, PostOrder order) {
    return order == PostOrder::mostRecent ? post.postedDate : post.askingPrice;
}

} // namespace

PostOrder postOrderFromCode(std::string_view code) {
    if (code == "LP") {
        return PostOrder::lowPrice;
    }
    if (code == "HP") {
        return PostOrder::highPrice;
    }
    return PostOrder::mostRecent;
}

void sortPosts(std::vector<Post>& posts, PostOrder order) {
    // "Lacking" compared equal to every post is no strict weak ordering: set those posts apart.
    const auto lacking = std::stable_partition(posts.begin(), posts.end(), [order](const Post& post) {
        return !sortField(post, order).has_value();
    });
    // From here to the end every post has the field, which is what allows the dereferences below.
    // Stability keeps equal posts in their earlier order: prices 5, none, 3 sorted by low price
    // become none, 3, 5.
    std::stable_sort(lacking, posts.end(), [order](const Post& one, const Post& other) {
        const auto first = *sortField(one, order);
        const auto second = *sortField(other, order);
        return order == PostOrder::lowPrice ? first < second : first > second;
    });
}

std::vector<Post> postsInSubCategory(const std::vector<Post>& posts,
                                     const std::vector<SubCategory>& subCategories, std::string_view name) {
    // Several sub-categories may share a name under different parents, so all their numbers are
    // collected. An unknown name collects none and the result is empty.
    std::vector<std::int64_t> numbers;
    for (const auto& subCategory : subCategories) {
        if (subCategory.categoryName == name) {
            numbers.push_back(subCategory.categoryNums);
        }
    }
    std::vector<Post> kept;
    std::ranges::copy_if(posts, std::back_inserter(kept), [&numbers](const Post& post) {
        return post.categoryId && std::ranges::find(numbers, *post.categoryId) != numbers.end();
    });
    return kept;
}

std::vector<std::string> subCategoryNames(const std::vector<SubCategory>& subCategories,
                                          std::string_view parentCategory) {
    // Starting with the catch-all entry also puts it under the duplicate check, so a sub-category
    // of the same name is not added again.
    std::vector<std::string> names{std::string(allSubCategories)};
    for (const auto& subCategory : subCategories) {
        if (subCategory.parentCategory == parentCategory &&
            std::ranges::find(names, subCategory.categoryName) == names.end()) {
            names.push_back(subCategory.categoryName);
        }
    }
    return names;
}

std::vector<Post> postsMatchingTitle(const std::vector<Post>& posts, std::string_view searchText) {
    // Lowercased once for all posts. An empty search text is found in any title, so it keeps every
    // post that has one.
    const auto needle = lowercased(searchText);
    std::vector<Post> kept;
    std::ranges::copy_if(posts, std::back_inserter(kept), [&needle](const Post& post) {
        return post.postingTitle && lowercased(*post.postingTitle).find(needle) != std::string::npos;
    });
    return kept;
}

} // namespace harrowmere
