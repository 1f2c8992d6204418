// Windows-style run-time functions with their documented behaviour, for the
// code that was shaped around them. The number conversions write into a
// buffer the caller sizes: 33 characters hold any 32-bit value in base 2,
// 65 any 64-bit one.
#pragma once

#include <cstdint>
#include <cwchar>

int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator);
// The calling thread's last error: errno.
uint32_t GetLastError();
void SetLastError(uint32_t code);

char* _itoa(int value, char* buf, int radix);
char* _ltoa(long value, char* buf, int radix);
char* _ultoa(unsigned long value, char* buf, int radix);
char* _i64toa(int64_t value, char* buf, int radix);
char* _ui64toa(uint64_t value, char* buf, int radix);
wchar_t* _itow(int value, wchar_t* buf, int radix);
wchar_t* _ltow(long value, wchar_t* buf, int radix);
wchar_t* _ultow(unsigned long value, wchar_t* buf, int radix);
wchar_t* _i64tow(int64_t value, wchar_t* buf, int radix);
wchar_t* _ui64tow(uint64_t value, wchar_t* buf, int radix);

char* strupr(char* s);
char* strlwr(char* s);
wchar_t* wcsupr(wchar_t* s);
wchar_t* wcslwr(wchar_t* s);
char* strrev(char* s);
char* strnset(char* s, int c, size_t n);
