/*
 * Cuts white space by moving the caller's pointer and length, leaving the characters alone.
 */
#include "trimspaces/TrimSpaces.h"

namespace {

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

long _TrimSpaces(int mode, char** data, long* len)
{
    if (!data || !*data || !len || *len <= 0) return 0;
    long front = 0;
    if (mode == TRIM_LEADING || mode == TRIM_BOTH)
        while (front < *len && IsWhite((*data)[front])) ++front;
    long end = *len;
    // Stopping at front keeps the length from going negative: all-blank text ends with length 0.
    if (mode == TRIM_TRAILING || mode == TRIM_BOTH)
        while (end > front && IsWhite((*data)[end - 1])) --end;
    *data += front;
    *len = end - front;
    return front;
}
