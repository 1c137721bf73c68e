#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalogue_file.h"

namespace sx {

// Catalogue files from CSV and back. The CSV has a header row and these ten columns:
//   name1, name2, name3            up to 8 characters each (longer names are cut)
//   ra_hours                       right ascension J2000.0, hours, 0 <= ra < 24
//   dec_degrees                    declination J2000.0, degrees, -90..+90
//   pm_ra_s_per_century            proper motion in RA, seconds of time per century
//   pm_dec_arcsec_per_century      proper motion in declination, arcseconds per century
//   parallax_arcsec, radial_velocity_km_s, magnitude
// Fields may be quoted ("..."); an empty proper motion, parallax, radial velocity or
// magnitude is 0. Names are written in code page 437.
constexpr std::string_view kCatalogueCsvHeader =
    "name1,name2,name3,ra_hours,dec_degrees,pm_ra_s_per_century,pm_dec_arcsec_per_century,"
    "parallax_arcsec,radial_velocity_km_s,magnitude";

// The most data records a catalogue holds (its count is a 16-bit number).
constexpr int kMostCatalogueRecords = 32767;

struct CatalogueCsv {
    std::vector<CatalogueRecord> records;
    std::string error;  // empty, or "line N: reason" for the first bad row
};

// Reads catalogue rows from CSV text; stops at the first bad row.
CatalogueCsv parseCatalogueCsv(std::string_view text);

// Writes a catalogue file with its header (the record count, and the ID, 1 to 60
// characters), all at once: a file is complete or not written. Returns an error message,
// or an empty string.
std::string writeCatalogueFile(const std::string& path, std::string_view catalogueId,
                               const std::vector<CatalogueRecord>& records);

// A catalogue file as CSV (the header row, then one row per data record that the header
// counts). Returns an error message for a file that cannot be read in full, after the
// rows that could be.
std::string listCatalogueAsCsv(const std::string& path, std::string& csv);

}  // namespace sx
