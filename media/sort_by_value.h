#pragma once
// TSortByValue: (item, key) pairs sorted ascending by key with a plain exchange
// sort. Entries with equal keys end in the order that sort leaves them (it is not
// stable), and the game's choices depend on that order.

#include <cstddef>
#include <cstdint>
#include <vector>

struct TSortEntry {
    int32_t Item = 0;
    int32_t Key = 0;
    int32_t Extra = 0;  // left 0 by Add
};

class TSortByValue {
  public:
    void Add(int32_t item, int32_t key) { entries_.push_back({item, key, 0}); }
    int Count() const { return static_cast<int>(entries_.size()); }
    TSortEntry Get(int index) const { return entries_.at(static_cast<size_t>(index)); }
    void Clear() { entries_.clear(); }
    void Sort();

  private:
    std::vector<TSortEntry> entries_;
};
