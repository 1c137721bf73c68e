// The phenomena in words: their names in the CSV, the eclipse types, the bodies, and the
// phenomenon as the text and the pages say it.
#include "reports/phenomena/phenomena_words.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "astrometry/constants.h"

namespace sx {

using astro::kKmPerAu;

const char* phenomenonName(PhenomenonKind kind) {
    switch (kind) {
        case PhenomenonKind::NewMoon: return "new_moon";
        case PhenomenonKind::FirstQuarter: return "first_quarter";
        case PhenomenonKind::FullMoon: return "full_moon";
        case PhenomenonKind::LastQuarter: return "last_quarter";
        case PhenomenonKind::MarchEquinox: return "march_equinox";
        case PhenomenonKind::JuneSolstice: return "june_solstice";
        case PhenomenonKind::SeptemberEquinox: return "september_equinox";
        case PhenomenonKind::DecemberSolstice: return "december_solstice";
        case PhenomenonKind::Perihelion: return "perihelion";
        case PhenomenonKind::Aphelion: return "aphelion";
        case PhenomenonKind::Perigee: return "perigee";
        case PhenomenonKind::Apogee: return "apogee";
        case PhenomenonKind::GreatestDeclinationNorth: return "greatest_declination_north";
        case PhenomenonKind::GreatestDeclinationSouth: return "greatest_declination_south";
        case PhenomenonKind::AscendingNode: return "ascending_node";
        case PhenomenonKind::DescendingNode: return "descending_node";
        case PhenomenonKind::Conjunction: return "conjunction";
        case PhenomenonKind::Opposition: return "opposition";
        case PhenomenonKind::InferiorConjunction: return "inferior_conjunction";
        case PhenomenonKind::SuperiorConjunction: return "superior_conjunction";
        case PhenomenonKind::GreatestElongationEast: return "greatest_elongation_east";
        case PhenomenonKind::GreatestElongationWest: return "greatest_elongation_west";
        case PhenomenonKind::Station: return "station";
        case PhenomenonKind::GreatestBrightness: return "greatest_brightness";
        case PhenomenonKind::ConjunctionInRa: return "conj_ra";
        case PhenomenonKind::LunarEclipse: return "lunar_eclipse";
        case PhenomenonKind::EclipseP1: return "eclipse_p1";
        case PhenomenonKind::EclipseU1: return "eclipse_u1";
        case PhenomenonKind::EclipseU2: return "eclipse_u2";
        case PhenomenonKind::EclipseU3: return "eclipse_u3";
        case PhenomenonKind::EclipseU4: return "eclipse_u4";
        case PhenomenonKind::EclipseP4: return "eclipse_p4";
        case PhenomenonKind::Transit: return "transit";
        case PhenomenonKind::TransitI: return "transit_i";
        case PhenomenonKind::TransitII: return "transit_ii";
        case PhenomenonKind::TransitIII: return "transit_iii";
        case PhenomenonKind::TransitIV: return "transit_iv";
        case PhenomenonKind::SolarEclipse: return "solar_eclipse";
        case PhenomenonKind::EclipseC1: return "eclipse_c1";
        case PhenomenonKind::EclipseC2: return "eclipse_c2";
        case PhenomenonKind::EclipseMax: return "eclipse_max";
        case PhenomenonKind::EclipseC3: return "eclipse_c3";
        case PhenomenonKind::EclipseC4: return "eclipse_c4";
        case PhenomenonKind::Occultation: return "occultation";
        case PhenomenonKind::OccultationImmersion: return "occultation_immersion";
        case PhenomenonKind::OccultationEmersion: return "occultation_emersion";
    }
    return "";
}

const char* eclipseTypeWord(EclipseType type) {
    switch (type) {
        case EclipseType::None: return "";
        case EclipseType::Penumbral: return "Penumbral";
        case EclipseType::Partial: return "Partial";
        case EclipseType::Total: return "Total";
        case EclipseType::Annular: return "Annular";
        case EclipseType::Hybrid: return "Hybrid";
    }
    return "";
}

std::string occultedName(const Phenomenon& p) {
    if (!p.star.empty()) return p.star;
    std::string s = bodyWord(p.body2);
    if (!s.empty()) s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

std::string durationText(double seconds) {
    const long long s = std::llround(seconds);
    return std::to_string(s / 60) + "m" + (s % 60 < 10 ? "0" : "") + std::to_string(s % 60) + "s";
}

const char* bodyWord(int body) {
    static const char* const kWords[] = {"sun",    "mercury", "venus",   "earth", "mars", "jupiter",
                                         "saturn", "uranus",  "neptune", "pluto", "moon"};
    return body >= 0 && body <= 10 ? kWords[body] : "";
}

namespace {

std::string capitalised(int body) {
    std::string s = bodyWord(body);
    if (!s.empty()) s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A latitude to the degree: "66 S", "0", "2 N".
std::string wholeLatitude(double degrees) {
    const long long d = std::llround(degrees);
    return d == 0 ? "0" : std::to_string(d < 0 ? -d : d) + (d < 0 ? " S" : " N");
}

// 356957 -> "356 957": thousands apart, as the almanacs print distances.
std::string grouped(long long value) {
    std::string digits = std::to_string(value);
    for (int k = static_cast<int>(digits.size()) - 3; k > 0; k -= 3) digits.insert(static_cast<std::size_t>(k), " ");
    return digits;
}

}  // namespace

std::string phenomenonText(const Phenomenon& p, const std::string& degree) {
    const std::string body = capitalised(static_cast<int>(p.body));
    switch (p.kind) {
        case PhenomenonKind::NewMoon: return "New Moon";
        case PhenomenonKind::FirstQuarter: return "First Quarter";
        case PhenomenonKind::FullMoon: return "Full Moon";
        case PhenomenonKind::LastQuarter: return "Last Quarter";
        case PhenomenonKind::MarchEquinox: return "March equinox (the Sun at longitude 0" + degree + ")";
        case PhenomenonKind::JuneSolstice: return "June solstice (the Sun at longitude 90" + degree + ")";
        case PhenomenonKind::SeptemberEquinox: return "September equinox (the Sun at longitude 180" + degree + ")";
        case PhenomenonKind::DecemberSolstice: return "December solstice (the Sun at longitude 270" + degree + ")";
        case PhenomenonKind::Perihelion:
            return "Earth at perihelion, " + grouped(std::llround(p.distanceKm)) + " km (" + fixed(p.distanceKm / kKmPerAu, 6) + " AU)";
        case PhenomenonKind::Aphelion:
            return "Earth at aphelion, " + grouped(std::llround(p.distanceKm)) + " km (" + fixed(p.distanceKm / kKmPerAu, 6) + " AU)";
        case PhenomenonKind::Perigee: return "Moon at perigee, " + grouped(std::llround(p.distanceKm)) + " km";
        case PhenomenonKind::Apogee: return "Moon at apogee, " + grouped(std::llround(p.distanceKm)) + " km";
        case PhenomenonKind::GreatestDeclinationNorth:
            return "Moon at greatest declination north, N " + fixed(std::fabs(p.angle), 2) + degree;
        case PhenomenonKind::GreatestDeclinationSouth:
            return "Moon at greatest declination south, S " + fixed(std::fabs(p.angle), 2) + degree;
        case PhenomenonKind::AscendingNode: return "Moon at its ascending node";
        case PhenomenonKind::DescendingNode: return "Moon at its descending node";
        case PhenomenonKind::Conjunction: return body + " in conjunction with the Sun";
        case PhenomenonKind::Opposition: return body + " at opposition";
        case PhenomenonKind::InferiorConjunction: return body + " in inferior conjunction with the Sun";
        case PhenomenonKind::SuperiorConjunction: return body + " in superior conjunction with the Sun";
        case PhenomenonKind::GreatestElongationEast:
            return body + " at greatest elongation east, " + fixed(p.angle, 1) + degree + " (evening)";
        case PhenomenonKind::GreatestElongationWest:
            return body + " at greatest elongation west, " + fixed(p.angle, 1) + degree + " (morning)";
        case PhenomenonKind::Station:
            return body + " stationary in longitude, " + (p.retrogradeAfter ? "retrograde after" : "direct after");
        case PhenomenonKind::GreatestBrightness: return body + " at greatest brightness, magnitude " + fixed(p.magnitude, 1);
        case PhenomenonKind::ConjunctionInRa:
            return body + " " + fixed(std::fabs(p.angle), 1) + degree + (p.angle >= 0.0 ? " N" : " S") + " of " +
                   capitalised(p.body2) + " (conjunction in RA)";
        case PhenomenonKind::LunarEclipse: {
            const char* type = p.eclipse == EclipseType::Total ? "Total" : p.eclipse == EclipseType::Partial ? "Partial" : "Penumbral";
            return std::string(type) + " eclipse of the Moon, greatest: gamma " + (p.gamma >= 0.0 ? "+" : "") + fixed(p.gamma, 4) +
                   ", penumbral magnitude " + fixed(p.penumbralMagnitude, 4) + ", umbral " + fixed(p.umbralMagnitude, 4);
        }
        case PhenomenonKind::EclipseP1: return "  eclipse of the Moon: enters the penumbra (P1)";
        case PhenomenonKind::EclipseU1: return "  eclipse of the Moon: enters the umbra (U1)";
        case PhenomenonKind::EclipseU2: return "  eclipse of the Moon: totality begins (U2)";
        case PhenomenonKind::EclipseU3: return "  eclipse of the Moon: totality ends (U3)";
        case PhenomenonKind::EclipseU4: return "  eclipse of the Moon: leaves the umbra (U4)";
        case PhenomenonKind::EclipseP4: return "  eclipse of the Moon: leaves the penumbra (P4)";
        case PhenomenonKind::Transit:
            return "Transit of " + body + " across the Sun, greatest: least distance of the centres " +
                   fixed(p.angle * 3600.0, 1) + "\"";
        case PhenomenonKind::TransitI: return "  transit of " + body + ": ingress, exterior contact (I)";
        case PhenomenonKind::TransitII: return "  transit of " + body + ": ingress, interior contact (II)";
        case PhenomenonKind::TransitIII: return "  transit of " + body + ": egress, interior contact (III)";
        case PhenomenonKind::TransitIV: return "  transit of " + body + ": egress, exterior contact (IV)";
        case PhenomenonKind::SolarEclipse: {
            // The greatest eclipse; where, the path and the duration are on its page.
            std::string text = std::string(eclipseTypeWord(p.eclipse)) + " eclipse of the Sun";
            if (!p.central && p.eclipse != EclipseType::Partial) text += " (non-central)";
            return text + ", greatest: gamma " + (p.gamma >= 0.0 ? "+" : "") + fixed(p.gamma, 4) + ", magnitude " +
                   fixed(p.magnitude, 4);
        }
        case PhenomenonKind::EclipseC1: return "  eclipse of the Sun here: partial phase begins (C1)";
        case PhenomenonKind::EclipseC2:
            return std::string("  eclipse of the Sun here: ") + (p.eclipse == EclipseType::Annular ? "annular" : "total") +
                   " phase begins (C2)";
        case PhenomenonKind::EclipseMax: {
            std::string text = std::string("  eclipse of the Sun here: greatest, ") + eclipseTypeWord(p.eclipse) + ", magnitude " +
                               fixed(p.magnitude, 3) + ", obscuration " + fixed(p.obscuration, 3);
            if (!std::isnan(p.durationS)) text += ", lasting " + durationText(p.durationS);
            if (const std::string path = pathDistanceText(p); !path.empty()) text += "; " + path;
            return text;
        }
        case PhenomenonKind::EclipseC3:
            return std::string("  eclipse of the Sun here: ") + (p.eclipse == EclipseType::Annular ? "annular" : "total") +
                   " phase ends (C3)";
        case PhenomenonKind::EclipseC4: return "  eclipse of the Sun here: partial phase ends (C4)";
        case PhenomenonKind::Occultation: {
            std::string text = "Occultation of " + occultedName(p) + " by the Moon";
            if (!std::isnan(p.southLatitude))
                text += ", seen from " + wholeLatitude(p.southLatitude) + " to " + wholeLatitude(p.northLatitude);
            return text;
        }
        case PhenomenonKind::OccultationImmersion:
            return "  occultation of " + occultedName(p) + " here: immersion, position angle " + fixed(p.angle, 0) + degree;
        case PhenomenonKind::OccultationEmersion:
            return "  occultation of " + occultedName(p) + " here: emersion, position angle " + fixed(p.angle, 0) + degree;
    }
    return "";
}

const char* compassPoint(double azimuth) {
    static constexpr const char* kPoints[] = {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                                              "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};
    const double a = azimuth - 360.0 * std::floor(azimuth / 360.0);
    return kPoints[static_cast<int>(std::floor(a / 22.5 + 0.5)) % 16];
}

std::string pathDistanceText(const Phenomenon& max) {
    // Far from the path (the CSV still gives the distances) the words would only be noise.
    constexpr double kFarthestKm = 1500.0;
    if (std::isnan(max.lineDistanceKm) || std::isnan(max.limitDistanceKm) || max.limitDistanceKm > kFarthestKm) return "";
    const char* phase = max.pathType == EclipseType::Total     ? "totality"
                        : max.pathType == EclipseType::Annular ? "the annular phase"
                                                               : "the central phase";
    const std::string limit = max.limitIsNorthern ? "northern limit" : "southern limit";
    const std::string line = fixed(max.lineDistanceKm, 0) + " km " + compassPoint(max.lineAzimuth);
    // Inside the path the place sees the central phase; outside it sees a partial eclipse.
    if (max.eclipse == EclipseType::Total || max.eclipse == EclipseType::Annular)
        return std::string("inside the path of ") + phase + ": the central line " + line + ", the " + limit + " " +
               fixed(max.limitDistanceKm, 0) + " km";
    return std::string("the path of ") + phase + " passes " + fixed(max.limitDistanceKm, 0) + " km " +
           compassPoint(max.lineAzimuth) + " (its " + limit + "; the central line " + fixed(max.lineDistanceKm, 0) + " km)";
}

}  // namespace sx
