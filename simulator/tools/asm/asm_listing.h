// The ".lst" listing: a 41-column code field, then the line number and source.
#pragma once

#include <cstdint>

bool OpenListing(const char* path);
bool ListingIsOpen();
// Writes text as is (message lines, the summary).
void ListingWriteText(const char* text);
// Puts the listing in place; false when any write failed.
bool CloseListing();
void DiscardListing();
// Why the listing could not be opened or put in place (see FileErrorText).
int ListingError();

// Starts the rows of a source line (the text as read, newline included, kept
// by the caller until the line is written) at its address.
void StartListingLine(uint32_t location, int32_t lineNumber, const char* source);
// Starts the code column again after the line moved the location counter.
void RestartListingLine(uint32_t location);
void ListingAddData(uint32_t value, int size);
// "=value" for EQU and SET.
void ListingAddEquate(uint32_t value);
void WriteListingLine();
