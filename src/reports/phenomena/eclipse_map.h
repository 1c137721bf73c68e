#pragma once

#include <string>
#include <vector>

#include "draw/canvas.h"
#include "events/phenomena.h"

namespace sx {

// The map of a solar eclipse, on a page `width` by `height` points: the hemisphere about
// greatest eclipse (orthographic), and along a central eclipse's path a detail of it;
// the coastlines, the central line with its minutes of UT, the limits of the central
// phase, the point of greatest eclipse, and the observer's place when one is given.
void drawSolarEclipseMap(draw::Canvas& canvas, const PhenomenaResult& result, const Phenomenon& eclipse,
                         const PhenomenaRequest& request, double width, double height);

// The map of a lunar eclipse: the world, with the curves of moonrise and moonset at each
// contact, shaded where the Moon is down at the first and the last (clear where the
// whole eclipse is seen), the point where the Moon is in the zenith at greatest eclipse.
// Needs the sub-lunar points of PhenomenaRequest::outlines.
void drawLunarEclipseMap(draw::Canvas& canvas, const PhenomenaResult& result, const Phenomenon& eclipse,
                         const PhenomenaRequest& request, double width, double height);

// The map of an occultation in the box (x0, y0, width, height): the hemisphere about its
// track, the band where it is seen with its limits and its curves of the horizon, the
// central line by the sky it passes under (night, twilight, day), and the sunrise line at
// greatest; `full` for a page of its own, with the whole legend.
void drawOccultationMap(draw::Canvas& canvas, const PhenomenaResult& result, const Phenomenon& occultation,
                        const PhenomenaRequest& request, double x0, double y0, double width, double height, bool full);

// The maps of the occultations in `result`, four to a page.
std::vector<std::vector<draw::Command>> occultationMapPages(const PhenomenaResult& result, const PhenomenaRequest& request,
                                                            double width, double height);

// The maps of the solar and lunar eclipses in `result`, for the PDF: a page each, in the
// list's order.
std::vector<std::vector<draw::Command>> eclipseMapPages(const PhenomenaResult& result, const PhenomenaRequest& request,
                                                        double width, double height);

// The map of the first eclipse in `result`, without one of the first occultation, as an
// SVG document (empty when it has neither).
std::string eclipseMapSvg(const PhenomenaResult& result, const PhenomenaRequest& request);

}  // namespace sx
