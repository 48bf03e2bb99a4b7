#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace harrowmere {

// One sub-category of the bundle's category list: its name, the number posts carry in
// "CategoryID" and the site's category code it belongs to.
struct SubCategory {
    std::string categoryName;
    std::int64_t categoryNums = 0;
    std::string parentCategory;
};

// One city of the bundle's city list; `urlInputName` is the site's label for it.
struct City {
    std::string cityDisplayName;
    std::string stateDisplayName;
    std::string urlInputName;
};

// From an administrative area as the geocoder reports it to the state name of the city list.
using StateNames = std::map<std::string, std::string>;

// The label of a city's site address: the part before the first "." with every "https://"
// removed.
std::string urlInputName(std::string_view siteAddress);

// "Springfield, Illinois": how pickers show a city.
std::string cityRowText(const City& city);

namespace GetCraigData {

// The lists the application ships, in file order; empty when a file is missing or unreadable.
std::vector<SubCategory> loadSubCategories();
std::vector<City> loadCities();
StateNames loadStateAbbreviations();

} // namespace GetCraigData

} // namespace harrowmere
