#pragma once
// An ordered list of fixed-size records (the profile list, the macro and gun
// libraries) whose records are shared between copies until one of them
// changes a record: copying a list copies one pointer per record, never the
// records. That makes a copy an immutable snapshot that costs next to
// nothing, which another thread (the store writer) may read while this list
// goes on changing.
//
// Reading goes through the const members. Writing a record goes through the
// non-const operator[], at(), front() or back(): a record another copy still
// holds is copied first, so the reference returned belongs to this list alone.
// Such a reference stays good until the list is next copied or changed in
// length; code that keeps one across a save asks for it again afterwards.
// Only one thread may use a given list object; copies may go to other threads.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace mousecfg {

template <class Record> class RecordList {
    static_assert(std::is_trivially_copyable_v<Record>);

    struct Node {
        Node() {} // the record's bytes are filled by the caller (a file read)
        explicit Node(const Record& value) : record(value) {}
        std::atomic<std::size_t> holders{1};
        Record record;
    };

    // One holder of a node. The last holder to go deletes it; a holder that
    // finds itself the only one (with acquire order, so every other holder's
    // reads are finished) may write the record.
    class Handle {
      public:
        explicit Handle(const Record& value) : node_(new Node(value)) {}
        struct Unfilled {};
        explicit Handle(Unfilled) : node_(new Node()) {}
        Handle(const Handle& other) noexcept : node_(other.node_) {
            node_->holders.fetch_add(1, std::memory_order_relaxed);
        }
        Handle(Handle&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
        Handle& operator=(Handle other) noexcept {
            std::swap(node_, other.node_);
            return *this;
        }
        ~Handle() {
            if (node_ != nullptr && node_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                delete node_;
            }
        }

        const Record& get() const { return node_->record; }
        Record& own() {
            if (node_->holders.load(std::memory_order_acquire) != 1) {
                *this = Handle(node_->record);
            }
            return node_->record;
        }

      private:
        Node* node_;
    };

  public:
    using value_type = Record;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = Record&;
    using const_reference = const Record&;

    class const_iterator {
      public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Record;
        using difference_type = std::ptrdiff_t;
        using pointer = const Record*;
        using reference = const Record&;

        const_iterator() = default;
        reference operator*() const { return at_->get(); }
        pointer operator->() const { return &at_->get(); }
        reference operator[](difference_type n) const { return at_[n].get(); }
        const_iterator& operator++() { return ++at_, *this; }
        const_iterator operator++(int) { return const_iterator(at_++); }
        const_iterator& operator--() { return --at_, *this; }
        const_iterator operator--(int) { return const_iterator(at_--); }
        const_iterator& operator+=(difference_type n) { return at_ += n, *this; }
        const_iterator& operator-=(difference_type n) { return at_ -= n, *this; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const_iterator a, const_iterator b) {
            return a.at_ - b.at_;
        }
        friend bool operator==(const_iterator a, const_iterator b) { return a.at_ == b.at_; }
        friend auto operator<=>(const_iterator a, const_iterator b) { return a.at_ <=> b.at_; }

      private:
        friend class RecordList;
        using Base = typename std::vector<Handle>::const_iterator;
        explicit const_iterator(Base at) : at_(at) {}
        Base at_{};
    };

    RecordList() = default;
    RecordList(std::initializer_list<Record> records)
        : RecordList(records.begin(), records.end()) {}
    // From records in a plain vector (as files and tests give them).
    RecordList(const std::vector<Record>& records) // NOLINT: a vector is a list
        : RecordList(records.begin(), records.end()) {}
    RecordList(size_type count, const Record& value) { resize(count, value); }
    template <std::input_iterator It> RecordList(It first, It last) {
        if constexpr (std::forward_iterator<It>) {
            items_.reserve(static_cast<size_type>(std::distance(first, last)));
        }
        for (; first != last; ++first) {
            items_.emplace_back(*first);
        }
    }

    size_type size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void reserve(size_type count) { items_.reserve(count); }
    void clear() { items_.clear(); }

    const Record& operator[](size_type index) const { return items_[index].get(); }
    const Record& at(size_type index) const { return items_.at(index).get(); }
    const Record& front() const { return items_.front().get(); }
    const Record& back() const { return items_.back().get(); }
    const_iterator begin() const { return const_iterator(items_.begin()); }
    const_iterator end() const { return const_iterator(items_.end()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // The record to write; see the header comment.
    Record& operator[](size_type index) { return items_[index].own(); }
    Record& at(size_type index) { return items_.at(index).own(); }
    Record& front() { return items_.front().own(); }
    Record& back() { return items_.back().own(); }

    void push_back(const Record& record) { items_.emplace_back(record); }
    Record& emplace_back(const Record& record) { return items_.emplace_back(record).own(); }
    void pop_back() { items_.pop_back(); }
    void resize(size_type count, const Record& value = Record{}) {
        items_.reserve(count);
        while (items_.size() > count) {
            items_.pop_back();
        }
        while (items_.size() < count) {
            items_.emplace_back(value);
        }
    }
    const_iterator insert(const_iterator at, const Record& record) {
        return const_iterator(items_.insert(at.at_, Handle(record)));
    }
    template <std::input_iterator It> const_iterator insert(const_iterator at, It first, It last) {
        const auto offset = at.at_ - items_.cbegin();
        std::vector<Handle> added;
        for (; first != last; ++first) {
            added.emplace_back(*first);
        }
        items_.insert(at.at_, std::make_move_iterator(added.begin()),
                      std::make_move_iterator(added.end()));
        return begin() + offset;
    }
    const_iterator erase(const_iterator at) { return const_iterator(items_.erase(at.at_)); }
    const_iterator erase(const_iterator first, const_iterator last) {
        return const_iterator(items_.erase(first.at_, last.at_));
    }

    // Removes the records at `sorted_indices` (ascending, each once).
    void erase_indices(std::span<const size_type> sorted_indices) {
        std::size_t kept = 0;
        auto next = sorted_indices.begin();
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (next != sorted_indices.end() && *next == i) {
                ++next;
                continue;
            }
            if (kept != i) {
                items_[kept] = std::move(items_[i]);
            }
            ++kept;
        }
        items_.erase(items_.begin() + static_cast<difference_type>(kept), items_.end());
    }

    // Appends `count` records whose bytes the caller fills at once (from a
    // file) through the returned pieces, one per record.
    std::vector<std::span<std::uint8_t>> AppendUnfilled(size_type count) {
        std::vector<std::span<std::uint8_t>> pieces;
        pieces.reserve(count);
        items_.reserve(items_.size() + count);
        for (size_type i = 0; i < count; ++i) {
            Record& record = items_.emplace_back(typename Handle::Unfilled{}).own();
            pieces.emplace_back(reinterpret_cast<std::uint8_t*>(&record), sizeof(Record));
        }
        return pieces;
    }

    // The records as plain values, in order.
    std::vector<Record> ToVector() const { return std::vector<Record>(begin(), end()); }

    // The memory image of each record in order: what a store file holds.
    std::vector<std::span<const std::uint8_t>> Images() const {
        std::vector<std::span<const std::uint8_t>> images;
        images.reserve(items_.size());
        for (const Handle& item : items_) {
            images.emplace_back(reinterpret_cast<const std::uint8_t*>(&item.get()), sizeof(Record));
        }
        return images;
    }

    friend bool operator==(const RecordList& a, const RecordList& b) requires
        requires(const Record& r) {
        r == r;
    }
    { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }

  private:
    std::vector<Handle> items_;
};

} // namespace mousecfg
