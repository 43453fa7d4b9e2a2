/*
 * Converts the two item enums to and from their names by a linear search of constant tables, one
 * pair of templates serving both. A new enum member needs a row here: without one its name parses
 * to nullopt and its value prints as an empty view.
 */
#include "src/stage/map_item.h"

#include <array>
#include <utility>

namespace {

// __end has a row of its own, so the text "__end" parses successfully and a caller has to test for
// that value separately from nullopt.
constexpr std::array<std::pair<MAP_ITEM, std::string_view>, 10> kItems{{
    {MAP_ITEM::BULLET_BOX, "BULLET_BOX"},
    {MAP_ITEM::COIN, "COIN"},
    {MAP_ITEM::JEWEL, "JEWEL"},
    {MAP_ITEM::WALK_BALL_A, "WALK_BALL_A"},
    {MAP_ITEM::BOX_LONG, "BOX_LONG"},
    {MAP_ITEM::LAZER_RED, "LAZER_RED"},
    {MAP_ITEM::SPIKE_STICK, "SPIKE_STICK"},
    {MAP_ITEM::BOX_SMALL, "BOX_SMALL"},
    {MAP_ITEM::BARREL_RED, "BARREL_RED"},
    {MAP_ITEM::__end, "__end"},
}};

// COIN and JEWEL occur in both tables with different values, COIN being 2 as a kind and 40 as a
// category.
constexpr std::array<std::pair<MAP_ITEM_TYPE, std::string_view>, 6> kTypes{{
    {MAP_ITEM_TYPE::JEWEL, "JEWEL"},
    {MAP_ITEM_TYPE::BATA, "BATA"},
    {MAP_ITEM_TYPE::COIN, "COIN"},
    {MAP_ITEM_TYPE::BULLET, "BULLET"},
    {MAP_ITEM_TYPE::BLOCK, "BLOCK"},
    {MAP_ITEM_TYPE::__end, "__end"},
}};

template <class E, size_t N>
std::optional<E> Parse(const std::array<std::pair<E, std::string_view>, N>& table,
                       std::string_view name) {
  for (auto& [v, n] : table)
    if (n == name) return v;
  return std::nullopt;
}

template <class E, size_t N>
std::string_view Name(const std::array<std::pair<E, std::string_view>, N>& table, E v) {
  for (auto& [e, n] : table)
    if (e == v) return n;
  return {};
}

}  // namespace

std::optional<MAP_ITEM> ParseMapItem(std::string_view name) { return Parse(kItems, name); }
std::optional<MAP_ITEM_TYPE> ParseMapItemType(std::string_view name) { return Parse(kTypes, name); }
std::string_view ToString(MAP_ITEM v) { return Name(kItems, v); }
std::string_view ToString(MAP_ITEM_TYPE v) { return Name(kTypes, v); }
