#pragma once
#include <cstddef>

namespace slidekernel {

// The memory the picture decoder may hold at once on this thread. The decoder takes every
// block through the three functions below, which refuse a block that would pass the budget,
// so a file whose compressed data unpack to far more than its pixels need fails instead of
// taking gigabytes. Outside any DecodeBudget the limit is kDefaultDecodeBudget, enough for
// reading a header.
class DecodeBudget {
public:
    explicit DecodeBudget(size_t bytes);
    ~DecodeBudget();
    DecodeBudget(const DecodeBudget&) = delete;
    DecodeBudget& operator=(const DecodeBudget&) = delete;

private:
    size_t previous_;
};

constexpr size_t kDefaultDecodeBudget = size_t{1} << 20;

void* BudgetedAlloc(size_t size);
void* BudgetedRealloc(void* block, size_t size);
void BudgetedFree(void* block);

}  // namespace slidekernel
