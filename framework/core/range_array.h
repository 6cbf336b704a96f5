/// \file
/// Fixed tables indexed by the numbers the framework gives their entries.
///
/// Several framework tables are numbered from 1 (the status-bar parts, the capture slots, the
/// normal's components) and others from 0 (the key table, the texture slots).
/// `RangeArray<T, Lo, Hi>` holds the entries Lo..Hi contiguously and is indexed by those same
/// numbers, so `StatusItem[1]` is the first part. An index outside Lo..Hi never touches memory
/// outside the table: it lands on a spare entry that is zeroed before every such access, so a stray
/// read yields zero and a stray write is lost instead of corrupting a neighbour.
#pragma once

#include <cstddef>

namespace velvix {

/// A table of `T` entries numbered Lo..Hi and indexed by those numbers. An index outside Lo..Hi
/// reads a zeroed spare and writes are lost, so a stray index never touches other memory. A
/// static table starts zeroed, like any static array.
template <class T, int Lo, int Hi> struct RangeArray {
    static_assert(Hi >= Lo, "empty range");
    /// Number of the first entry.
    static constexpr int Low = Lo;
    /// Number of the last entry.
    static constexpr int High = Hi;
    /// Number of entries, Hi - Lo + 1.
    static constexpr std::size_t Count = static_cast<std::size_t>(Hi - Lo + 1);

    /// The entries Lo..Hi in order: Items[0] is entry Lo.
    T Items[Count];
    /// Target of out-of-range accesses, never part of the table; mutable so that a const table
    /// can hand out its zeroed spare too.
    mutable T Spare;

    /// True when `i` numbers an entry of the table, Lo <= i <= Hi.
    static constexpr bool InRange(long long i) { return i >= Lo && i <= Hi; }

    /// Entry `i`; outside Lo..Hi, the spare, zeroed first, so the read yields a zero `T`.
    const T& operator[](long long i) const {
        if (InRange(i))
            return Items[i - Lo];
        Spare = T();
        return Spare;
    }
    /// Entry `i`; outside Lo..Hi, the spare, zeroed first, so a write through it is lost.
    T& operator[](long long i) { return const_cast<T&>(static_cast<const RangeArray&>(*this)[i]); }

    /// Address of entry Lo: the table as the platform expects it (for example SB_SETPARTS).
    T* Data() { return Items; }
    /// Address of entry Lo, read-only.
    const T* Data() const { return Items; }
    /// Start of the entries, for range-for loops over the whole table.
    T* begin() { return Items; }
    /// Past the last entry.
    T* end() { return Items + Count; }
    /// Start of the entries, read-only.
    const T* begin() const { return Items; }
    /// Past the last entry, read-only.
    const T* end() const { return Items + Count; }
};

} // namespace velvix
