// A field of the barcode record named by its path of members (a member, or
// a member of a member), so that a table row can name the field it reads
// or sets and one reader serves every field of a kind.
#ifndef ZORVANTA_APP_RECORDFIELD_H
#define ZORVANTA_APP_RECORDFIELD_H

#include <type_traits>
#include <utility>

#include "BarcodeSettings.h"

namespace Settings {

// Of folds the path over .*: ((s.*first).*second)...
template <auto... path>
struct RecordField {
    static auto& Of(BarcodeSettings& s) { return (s.*....*path); }
    static const auto& Of(const BarcodeSettings& s) { return (s.*....*path); }
};

template <class F>
using FieldType = std::remove_reference_t<decltype(F::Of(std::declval<BarcodeSettings&>()))>;

namespace Fields {

template <auto member>
inline constexpr RecordField<member> at{};
template <auto member>
inline constexpr RecordField<&BarcodeSettings::m_pdf417, member> pdf{};
template <auto member>
inline constexpr RecordField<&BarcodeSettings::m_maxiCode, member> maxi{};
template <auto member>
inline constexpr RecordField<&BarcodeSettings::m_qrCode, member> qr{};
template <auto member>
inline constexpr RecordField<&BarcodeSettings::m_aztec, member> aztec{};

}  // namespace Fields

}  // namespace Settings

#endif
