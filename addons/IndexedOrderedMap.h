#pragma once

#include <bit>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace harrowmere {

// The members of a JSON object in the order they came, as nlohmann::ordered_map keeps them, with
// an index beside them once there are more than a few: finding a key no longer scans every key
// before it, so that reading or editing an object of a hundred thousand keys stays linear.
// The index holds positions in the vector, so moving the vector keeps it valid; a removal shifts
// the members after it and so builds the index again, which costs no more than the shift.
template <class Key, class T, class IgnoredLess = std::less<Key>,
          class Allocator = std::allocator<std::pair<const Key, T>>>
class IndexedOrderedMap : public std::vector<std::pair<const Key, T>, Allocator> {
    static_assert(std::is_same_v<Key, std::string>, "JSON object keys are texts");

public:
    using key_type = Key;
    using mapped_type = T;
    using Container = std::vector<std::pair<const Key, T>, Allocator>;
    using iterator = typename Container::iterator;
    using const_iterator = typename Container::const_iterator;
    using size_type = typename Container::size_type;
    using value_type = typename Container::value_type;
    using key_compare = std::equal_to<>;

    IndexedOrderedMap() = default;
    explicit IndexedOrderedMap(const Allocator& allocator) : Container(allocator) {}
    template <class It>
    IndexedOrderedMap(It first, It last, const Allocator& allocator = Allocator()) : Container(allocator) {
        insert(first, last);
    }
    IndexedOrderedMap(std::initializer_list<value_type> members, const Allocator& allocator = Allocator())
        : Container(allocator) {
        insert(members.begin(), members.end());
    }

    template <class KeyType, class... Args>
    requires std::convertible_to<const KeyType&, std::string_view> std::pair<iterator, bool>
    emplace(KeyType&& key, Args&&... value) {
        if (const auto found = find(key); found != this->end()) {
            return {found, false};
        }
        Container::emplace_back(std::forward<KeyType>(key), T(std::forward<Args>(value)...));
        indexLast();
        return {std::prev(this->end()), true};
    }

    template <class KeyType>
    requires std::convertible_to<const KeyType&, std::string_view> T& operator[](KeyType&& key) {
        return emplace(std::forward<KeyType>(key)).first->second;
    }
    template <class KeyType>
    requires std::convertible_to<const KeyType&, std::string_view>
    const T& operator[](const KeyType& key) const { return at(key); }

    template <class KeyType>
    requires std::convertible_to<const KeyType&, std::string_view> T& at(const KeyType& key) {
        const auto found = find(key);
        if (found == this->end()) {
            throw std::out_of_range("key not found");
        }
        return found->second;
    }
    template <class KeyType>
    requires std::convertible_to<const KeyType&, std::string_view>
    const T& at(const KeyType& key) const {
        const auto found = find(key);
        if (found == this->end()) {
            throw std::out_of_range("key not found");
        }
        return found->second;
    }

    template <class KeyType>
    requires std::convertible_to<const KeyType&, std::string_view> iterator find(const KeyType& key) {
        return this->begin() + static_cast<std::ptrdiff_t>(positionOf(key));
    }
    template <class KeyType>
    requires std::convertible_to<const KeyType&, std::string_view> const_iterator find(const KeyType& key)
    const { return this->begin() + static_cast<std::ptrdiff_t>(positionOf(key)); }
    template <class KeyType>
    requires std::convertible_to<const KeyType&, std::string_view> size_type count(const KeyType& key)
    const { return positionOf(key) == this->size() ? 0 : 1; }

    template <class KeyType>
    requires std::convertible_to<const KeyType&, std::string_view> size_type erase(const KeyType& key) {
        const auto found = find(key);
        if (found == this->end()) {
            return 0;
        }
        erase(found);
        return 1;
    }
    iterator erase(iterator position) { return erase(position, std::next(position)); }
    iterator erase(iterator first, iterator last) {
        const auto offset = std::distance(this->begin(), first);
        const auto removed = std::distance(first, last);
        if (removed == 0) {
            return first;
        }
        // The members' keys are const, so the ones after the gap are rebuilt in place.
        for (auto it = first; std::next(it, removed) != this->end(); ++it) {
            it->~value_type();
            new (&*it) value_type{std::move(*std::next(it, removed))};
        }
        Container::resize(this->size() - static_cast<size_type>(removed));
        rebuildIndex();
        return this->begin() + offset;
    }

    std::pair<iterator, bool> insert(value_type&& member) {
        return emplace(member.first, std::move(member.second));
    }
    std::pair<iterator, bool> insert(const value_type& member) {
        return emplace(member.first, member.second);
    }
    template <class InputIt> void insert(InputIt first, InputIt last) {
        for (; first != last; ++first) {
            insert(*first);
        }
    }

    void clear() noexcept {
        Container::clear();
        slots_.clear();
    }

private:
    // Up to this many members a scan is as quick as the index, which small objects go without.
    static constexpr size_type scannedSize = 8;

    static std::size_t hashOf(std::string_view key) { return std::hash<std::string_view>{}(key); }
    // The vector's own element: operator[] here finds by key.
    const Key& keyAt(size_type position) const { return Container::operator[](position).first; }

    // The member's position, or size() when there is none.
    size_type positionOf(std::string_view key) const {
        if (slots_.empty()) {
            for (size_type position = 0; position < this->size(); ++position) {
                if (keyAt(position) == key) {
                    return position;
                }
            }
            return this->size();
        }
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = hashOf(key) & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
            const size_type position = slots_[slot] - 1;
            if (keyAt(position) == key) {
                return position;
            }
        }
        return this->size();
    }

    void place(size_type position) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = hashOf(keyAt(position)) & mask;
        while (slots_[slot] != 0) {
            slot = (slot + 1) & mask;
        }
        slots_[slot] = position + 1;
    }

    void indexLast() {
        // Kept at most half full, so that a probe ends soon.
        if (this->size() > scannedSize && this->size() * 2 > slots_.size()) {
            rebuildIndex();
        } else if (!slots_.empty()) {
            place(this->size() - 1);
        }
    }

    void rebuildIndex() {
        slots_.clear();
        if (this->size() <= scannedSize) {
            return;
        }
        slots_.assign(std::bit_ceil(this->size() * 4), 0);
        for (size_type position = 0; position < this->size(); ++position) {
            place(position);
        }
    }

    // Each a member's position plus one; 0 is a free slot. Empty while the object is small.
    std::vector<size_type> slots_;
};

} // namespace harrowmere
