// The printed-text formatters of the linear types, named by the type table.
#pragma once

#include "core/barcstruct.h"
#include "core/textwriter.h"

// The data as it stands.
void FormatPlainText(const tag_BarCode* bc, const unsigned char* d, long n, BCTextWriter& out);
// GS1 data: application identifiers in parentheses, FNC1 left out.
void FormatGS1Text(const tag_BarCode* bc, const unsigned char* d, long n, BCTextWriter& out);
// GS1 DataBar: the item number of AI 01 without the AI, then GS1 data.
void FormatDataBarText(const tag_BarCode* bc, const unsigned char* d, long n, BCTextWriter& out);
// EAN/UPC: with quiet-zone marks ("<" before, ">" after) when asked for.
template <bool Left, bool Right>
void FormatEanUpcText(const tag_BarCode* bc, const unsigned char* d, long n, BCTextWriter& out)
{
    if (!bc->bQuietZoneMarks) {
        FormatPlainText(bc, d, n, out);
        return;
    }
    if (Left) out.Raw('<');
    for (long i = 0; i < n; ++i) out.Insert(d[i]);
    if (Right) out.Raw('>');
}
void FormatLeitcodeText(const tag_BarCode* bc, const unsigned char* d, long n, BCTextWriter& out);
void FormatIdentcodeText(const tag_BarCode* bc, const unsigned char* d, long n, BCTextWriter& out);
// Pharmacode: colour switches are not text.
void FormatPharmacodeText(const tag_BarCode* bc, const unsigned char* d, long n, BCTextWriter& out);
void FormatPZNText(const tag_BarCode* bc, const unsigned char* d, long n, BCTextWriter& out);
void FormatOneCodeText(const tag_BarCode* bc, const unsigned char* d, long n, BCTextWriter& out);
void FormatItalianPostText(const tag_BarCode* bc, const unsigned char* d, long n, BCTextWriter& out);
void FormatDPDText(const tag_BarCode* bc, const unsigned char* d, long n, BCTextWriter& out);
// HIBC: between asterisks, zero slashed.
void FormatHIBCText(const tag_BarCode* bc, const unsigned char* d, long n, BCTextWriter& out);
