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

void StartListingLine();
// Restarts the line after the location counter moved in pass 2.
void RestartListingLine();
void ListingAddData(uint32_t value, int size);
// "=value" for EQU and SET.
void ListingAddEquate(uint32_t value);
void WriteListingLine();
