// The common shape of a setter, for the barcode record and the drawing
// context alike: a missing record, or a value its check refuses, answers
// BCE_INVALID_PARAMETER and keeps what was stored; any other value is
// stored and answers BCE_OK.
#pragma once

#include "zorvanta.h"

// Checks of a setter's value.
inline constexpr auto AnyValue = [](const auto&) { return true; };

// lo to hi, both included; NaN is refused.
constexpr auto InRange(auto lo, auto hi)
{
    return [lo, hi](const auto& v) { return v >= lo && v <= hi; };
}

// lo to hi, or -1: the value that leaves the choice to the library.
constexpr auto InRangeOrAuto(int lo, int hi)
{
    return [lo, hi](int v) { return v == -1 || (v >= lo && v <= hi); };
}

// The field that the member pointers lead to from record, members of
// members in turn: FieldOf(r, &Record::inner, &Inner::level) is
// r.inner.level.
template <typename Record, typename Member, typename... Members>
constexpr auto& FieldOf(Record& record, Member member, Members... members)
{
    if constexpr (sizeof...(Members) == 0)
        return record.*member;
    else
        return FieldOf(record.*member, members...);
}

// Stores value in the field that path leads to from *record (see FieldOf)
// when the record is there and ok(value) holds.
template <typename Record, typename Value, typename Check, typename... Path>
BCRESULT SetChecked(Record* record, Value value, Check ok, Path... path)
{
    if (!record || !ok(value)) return BCE_INVALID_PARAMETER;
    FieldOf(*record, path...) = value;
    return BCE_OK;
}
