#pragma once
// The tracker's quality, measured on generated clips against their truth:
// corner error, recall, first detection, false pages, pose error and the most
// pages tracked at once.
#include <ostream>
#include <vector>

#include "camclip/clip.h"
#include "platform/ar/page_index.h"
#include "platform/ar/vision_tracker.h"

namespace bookar::camclip {

struct ClipQuality {
    // Per corner, in pixels, where the page is wholly in view and at least
    // 300 pixels wide.
    std::vector<double> cornerErrors;
    int framesWithPage = 0;  // page-frames with at least 30 % of a page in view
    int framesFound = 0;     // of those, the page reported by its name
    std::vector<int> firstDetection;  // per page found: frames from its appearance to its first report
    int falsePages = 0;      // reports of a page not in view, or far from where it is
    std::vector<double> rotationErrors, positionErrors;  // degrees; share of the distance
    int mostTracked = 0;     // pages tracking in one frame
    int frames = 0;
    int framesTracking = 0;  // of framesWithPage, the page reported Tracking where it is
    double worstError = 0;   // the worst corner of any report of a page in view, in frame diagonals
    int lingering = 0;       // the most frames a page went on being reported once out of view
    int neverFound = 0;      // pages that came into view and were never reported
};

ClipQuality measureClip(const ClipRenderer& clip, const PageIndex& index, VisionSettings settings = {});
void merge(ClipQuality& into, const ClipQuality& more);

double percentile(std::vector<double> values, double share);

// Runs the standard set of clips (every page moving under blur, noise and a
// change of light; four pages at once; 1,000 frames without a page; the
// clips of a real room, or those alone) and prints the figures.
void printQuality(std::ostream& out, bool roomOnly = false);

}  // namespace bookar::camclip
