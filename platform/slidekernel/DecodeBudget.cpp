/*
 * Keeps a per-thread count of the bytes the decoder holds and refuses any block that would take it
 * past the current limit. A DecodeBudget swaps in a new limit and puts the old one back when it
 * goes, so nested budgets must end in reverse order. Each block carries its own size in a header
 * in front of it.
 */
#include "DecodeBudget.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace slidekernel {
namespace {

// Each block starts with its size, so that a free or a resize knows what it gives back; the
// header keeps the alignment malloc gives.
constexpr size_t kHeader = 16;

struct Accounts {
    size_t limit = kDefaultDecodeBudget;
    size_t held = 0;
};

thread_local Accounts accounts;

// Written as a subtraction so that held plus more cannot overflow: with a 1 MiB limit and 900 KiB
// held, asking 200 KiB gives limit minus more of 824 KiB, below held, so it is refused.
bool Affordable(size_t more) { return more <= accounts.limit && accounts.held <= accounts.limit - more; }

size_t SizeOf(void* block) {
    size_t size = 0;
    std::memcpy(&size, static_cast<unsigned char*>(block) - kHeader, sizeof size);
    return size;
}

void* Tagged(void* raw, size_t size) {
    std::memcpy(raw, &size, sizeof size);
    return static_cast<unsigned char*>(raw) + kHeader;
}

}  // namespace

// Only the limit is swapped; the bytes already held stay counted against the new limit.
DecodeBudget::DecodeBudget(size_t bytes) : previous_(accounts.limit) { accounts.limit = bytes; }

DecodeBudget::~DecodeBudget() { accounts.limit = previous_; }

void* BudgetedAlloc(size_t size) {
    if (!Affordable(size) || size > SIZE_MAX - kHeader) return nullptr;
    void* raw = std::malloc(size + kHeader);
    if (raw == nullptr) return nullptr;
    accounts.held += size;
    return Tagged(raw, size);
}

void* BudgetedRealloc(void* block, size_t size) {
    if (block == nullptr) return BudgetedAlloc(size);
    const size_t old = SizeOf(block);
    // Shrinking or keeping the size is never refused by the budget; only the growth is checked.
    if ((size > old && !Affordable(size - old)) || size > SIZE_MAX - kHeader) return nullptr;
    void* raw = std::realloc(static_cast<unsigned char*>(block) - kHeader, size + kHeader);
    // A failed realloc leaves the old block as it was, so the count is left unchanged too.
    if (raw == nullptr) return nullptr;
    accounts.held = accounts.held - old + size;
    return Tagged(raw, size);
}

void BudgetedFree(void* block) {
    if (block == nullptr) return;
    accounts.held -= SizeOf(block);
    std::free(static_cast<unsigned char*>(block) - kHeader);
}

}  // namespace slidekernel
