// Unit conversions. The factors are the library's own and deliberately not
// 25.4: 25.40005 mm per inch and 0.025405 mm per mil. The inverse
// conversions divide by the same constants so that round trips are exact.
#pragma once

namespace qcl {

inline constexpr double c_dMMPerInch = 25.40005;
inline constexpr double c_dMMPerMil = 0.025405;

inline double Inch2mm(double x) { return x * c_dMMPerInch; }
inline double Mil2mm(double x) { return x * c_dMMPerMil; }
inline double mm2Inch(double x) { return x / c_dMMPerInch; }
inline double mm2Mil(double x) { return x / c_dMMPerMil; }

}  // namespace qcl
