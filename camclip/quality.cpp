/*
 * Runs a page tracker over rendered clips and compares its reports with the renderer's truth. Clip
 * descriptions are built as JSON text, parsed and rendered; measureClip feeds the frames in order
 * to a fresh tracker, merge pools the results of several clips, and the printing functions turn
 * the pool into lines of text. Page names tie reports to truth, so the names in the index, the
 * pictures and the descriptions have to agree.
 */
#include "camclip/quality.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "camclip/page_art.h"
#include "camclip/room_clips.h"

namespace bookar::camclip {

// Sorts its own copy and picks the nearest rank without interpolating. With 10 values a share of
// 0.95 gives 0.95 * 9 + 0.5 = 9.05, so index 9, the largest; 0.5 gives index 5, the upper of the
// two middle ones. No values give 0, which looks the same as a perfect error.
double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * double(values.size() - 1) + 0.5))];
}

// Each clip gets a new tracker, so nothing carries over from the one before, with the clip's own
// field of view so that its poses can be compared with the true ones. Each frame is judged twice:
// reports against truth for errors and false pages, then truth against reports for recall.
ClipQuality measureClip(const ClipRenderer& clip, const PageIndex& index, VisionSettings settings) {
    CameraLens lens;
    lens.fieldOfView = clip.spec().fieldOfView;
    VisionTracker tracker(index, lens, settings);
    ClipQuality q;
    cv::Mat frame;
    std::vector<PageTruth> truth;
    std::map<std::string, int> appeared;  // page -> frame it appeared, until first found
    std::map<std::string, int> away;      // page -> frames it has been reported out of view
    const double diagonal = std::hypot(clip.spec().size.width, clip.spec().size.height);
    for (int n = 0; n < clip.spec().frames; ++n) {
        clip.render(n, frame, truth);
        const std::vector<PageSighting>& seen = tracker.process(frame);
        ++q.frames;
        int tracking = 0;
        for (const PageSighting& s : seen) {
            const std::string& name = index.page(s.page).name;
            auto t = std::find_if(truth.begin(), truth.end(), [&](const PageTruth& p) { return p.name == name; });
            double worst = 0;
            if (t != truth.end())
                for (size_t c = 0; c < 4; ++c) worst = std::max(worst, double(cv::norm(s.corners[c] - t->corners[c])));
            // Taken before the 25 pixel limit, so a report counted as false below still shows in
            // the worst error.
            if (t != truth.end()) q.worstError = std::max(q.worstError, worst / diagonal);
            // Only a report of a page that is in the truth sets the count back to 0; a frame
            // without a report leaves it as it is.
            away[name] = t == truth.end() ? away[name] + 1 : 0;
            q.lingering = std::max(q.lingering, away[name]);
            // A false report adds no tracking count, corner error or pose error, so one wild match
            // cannot distort those figures. At 640 x 480 the limit is about 3 % of the 800 pixel
            // diagonal.
            if (t == truth.end() || worst > 25) {
                ++q.falsePages;
                continue;
            }
            if (s.state == TrackingState::Tracking) ++tracking;
            // The same 0.3 as in the recall loop below, so that this count can be divided by
            // framesWithPage.
            if (s.state == TrackingState::Tracking && t->visible >= 0.3) ++q.framesTracking;
            const double width = cv::norm(t->corners[1] - t->corners[0]);
            if (t->visible > 0.97 && width >= 300)
                for (size_t c = 0; c < 4; ++c) q.cornerErrors.push_back(cv::norm(s.corners[c] - t->corners[c]));
            if (t->visible > 0.97 && s.state == TrackingState::Tracking) {
                // A quaternion and its negative are the same rotation, hence the absolute value;
                // the cap at 1 keeps a rounding error from making acos return NaN. The angle is
                // twice the arc cosine: a dot of 0.9962 is 5 degrees, a rotation error of 10.
                const float dot = std::min(1.0f, std::abs(glm::dot(s.pose.rotation, t->pose.rotation)));
                q.rotationErrors.push_back(2 * std::acos(dot) * 180 / 3.14159265358979);
                q.positionErrors.push_back(glm::distance(s.pose.position, t->pose.position) / glm::length(t->pose.position));
            }
        }
        q.mostTracked = std::max(q.mostTracked, tracking);
        for (const PageTruth& t : truth) {
            if (t.visible < 0.3) continue;
            ++q.framesWithPage;
            // Goes by name alone: a report more than 25 pixels off counts as found here and as a
            // false page above.
            const bool found = std::any_of(seen.begin(), seen.end(), [&](const PageSighting& s) { return index.page(s.page).name == t.name; });
            q.framesFound += found;
            if (!appeared.contains(t.name)) appeared[t.name] = n;
            if (found && appeared[t.name] >= 0) {
                q.firstDetection.push_back(n - appeared[t.name]);
                // A negative entry marks the page as found, and -1 - n stays negative even for
                // frame 0. A page that appears in frame 10 and is first reported in frame 12 adds
                // a delay of 2 and leaves -13, so later reports add nothing.
                appeared[t.name] = -1 - n;
            }
        }
    }
    for (const auto& [name, since] : appeared) q.neverFound += since >= 0;
    return q;
}

// Samples are joined, counts added and worst cases taken as the maximum, so percentiles cover
// every sample of the pool. A default ClipQuality is the neutral start. A new field has to be
// added here too, or pooled figures lose it.
void merge(ClipQuality& into, const ClipQuality& more) {
    auto append = [](auto& a, const auto& b) { a.insert(a.end(), b.begin(), b.end()); };
    append(into.cornerErrors, more.cornerErrors);
    append(into.firstDetection, more.firstDetection);
    append(into.rotationErrors, more.rotationErrors);
    append(into.positionErrors, more.positionErrors);
    into.framesWithPage += more.framesWithPage;
    into.framesFound += more.framesFound;
    into.falsePages += more.falsePages;
    into.mostTracked = std::max(into.mostTracked, more.mostTracked);
    into.frames += more.frames;
    into.framesTracking += more.framesTracking;
    into.worstError = std::max(into.worstError, more.worstError);
    into.lingering = std::max(into.lingering, more.lingering);
    into.neverFound += more.neverFound;
}

namespace {

std::string movingPage(const std::string& name, int seed) {
    // Gives -1, 0 or 1, so seeds 1, 2 and 3 start the page at x = 0, -0.03 and 0.03. The name goes
    // into the JSON unescaped and must not hold quotes or backslashes.
    const double s = seed % 3 - 1;
    return R"({"size": [640, 480], "fieldOfView": 60, "frames": 60, "seed": )" + std::to_string(seed) +
           R"(, "pages": [{"name": ")" + name + R"(", "path": [
               {"frame": 0, "position": [)" + std::to_string(-0.03 * s) + R"(, 0.01, 0.3], "turn": [10, -15, 3]},
               {"frame": 30, "position": [0.01, -0.01, 0.33], "turn": [-12, 10, -4]},
               {"frame": 59, "position": [)" + std::to_string(0.02 * s) + R"(, 0.0, 0.31], "turn": [5, 20, 8]}]}],
           "blur": [{"frame": 0, "value": 0.6}, {"frame": 59, "value": 1.0}],
           "noise": [{"frame": 0, "value": 3}],
           "light": [{"frame": 0, "value": 1.0}, {"frame": 30, "value": 0.7}, {"frame": 59, "value": 1.1}]})";
}

std::string fourPages() {
    std::string pages;
    const char* names[] = {"Earth", "Mars", "Jupiter", "Car"};
    for (int i = 0; i < 4; ++i) {
        // The low bit of i picks the column and i / 2 the row: i = 2 gives -0.105, -0.125, the
        // lower left, as +Y is up.
        const std::string x = i % 2 ? "0.105" : "-0.105", y = i / 2 ? "-0.125" : "0.125";
        pages += std::string(i ? "," : "") + R"({"name": ")" + names[i] + R"(", "path": [{"frame": 0, "position": [)" + x +
                 ", " + y + R"(, 0.7]}, {"frame": 29, "position": [)" + x + ", " + y + R"(, 0.68], "turn": [4, 4, 2]}]})";
    }
    return R"({"size": [640, 480], "frames": 30, "seed": 5, "noise": [{"frame": 0, "value": 2}], "pages": [)" + pages + "]}";
}

// Other books' pages lying on the table: pictures, but none of ours.
std::string emptyTable(int seed) {
    // The index lacks this page's name, so whatever the tracker reports on such a clip matches no
    // truth and counts as false.
    return R"({"size": [640, 480], "frames": 100, "seed": )" + std::to_string(seed) +
           R"(, "noise": [{"frame": 0, "value": 3}], "pages": [{"name": "other)" + std::to_string(seed) +
           R"(", "path": [{"frame": 0, "position": [0.05, 0, 0.5], "turn": [10, 20, 30]},
                          {"frame": 99, "position": [-0.05, 0.02, 0.45], "turn": [-10, -20, 10]}]}]})";
}

void line(std::ostream& out, const std::string& what, const std::string& value) { out << "  " << what << ": " << value << '\n'; }

std::string fixed(double v, int digits = 2) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    return text;
}

// The floor of 1 avoids a division by zero when no page was in view; the result is then 0.0 %.
std::string recall(const ClipQuality& q) { return fixed(100.0 * q.framesFound / std::max(1, q.framesWithPage), 1) + " %"; }

std::string firstFound(const ClipQuality& q) {
    std::vector<double> first(q.firstDetection.begin(), q.firstDetection.end());
    // Delays count from 0, the text from 1: a page reported in the very frame it appears reads as
    // frame 1.
    return "found in frame " + fixed(1 + percentile(first, 1.0), 0) + " at the latest, " + std::to_string(q.neverFound) +
           " never";
}

void printRoom(std::ostream& out, const std::vector<PagePicture>& pictures, const PageIndex& index) {
    auto run = [&](const std::string& spec) { return measureClip(ClipRenderer(ClipSpec::parse(spec), pictures), index); };
    const std::vector<std::string>& pages = bookPages();
    out << "a real room (640 x 480, on a photographed cork table), the pages of the book:\n";
    for (double light : {0.9, 0.75, 0.6, 0.4}) {
        ClipQuality dark;
        for (size_t i = 0; i < pages.size(); ++i) merge(dark, run(darkenedClip(pages[i], light, int(i) + 1)));
        line(out, "light " + fixed(100 * light, 0) + " %", "recall " + recall(dark) + ", " + firstFound(dark));
    }
    ClipQuality covered;
    for (size_t i = 0; i < pages.size(); ++i)
        for (double share : {0.3, 0.42}) merge(covered, run(coveredClip(pages[i], share, int(i) + 1)));
    line(out, "under a hand from the first frame", firstFound(covered) + ", recall " + recall(covered));
    ClipQuality four;
    for (int seed = 1; seed <= 3; ++seed) merge(four, run(fourPagesClip(seed)));
    line(out, "four pages at once (3 clips)", firstFound(four) + ", most tracking at once " + std::to_string(four.mostTracked));
    ClipQuality small;
    for (size_t i = 0; i < pages.size(); ++i) merge(small, run(smallPageClip(pages[i], int(i) + 1)));
    line(out, "64 pixels wide", firstFound(small) + ", recall " + recall(small));
    ClipQuality sweep;
    for (size_t i = 0; i < pages.size(); ++i) merge(sweep, run(sweepClip(pages[i], 60, int(i) + 1)));
    line(out, "hand-held sweep (up to 60 px a frame, smeared)",
         "tracking " + fixed(100.0 * sweep.framesTracking / std::max(1, sweep.framesWithPage), 1) + " %, recall " + recall(sweep) +
             ", worst corner " + fixed(100 * sweep.worstError, 1) + " % of the diagonal");
    ClipQuality replaced;
    // The remainder wraps round, so the last page is replaced by the first.
    for (size_t i = 0; i < pages.size(); ++i) merge(replaced, run(replacedClip(pages[i], pages[(i + 1) % pages.size()], 15, int(i) + 1)));
    line(out, "a page replaced by another", "the old one reported " + std::to_string(replaced.lingering) +
                                                 " frames at the most after; the new one " + firstFound(replaced));
}

}  // namespace

// The index is built once from the book's pictures and shared by the clips that follow. The room
// clips end the full run, or are all of it with roomOnly.
void printQuality(std::ostream& out, bool roomOnly) {
    std::vector<PagePicture> pictures = bookPictures();
    PageIndex index;
    indexPictures(pictures, index);
    if (roomOnly) return printRoom(out, pictures, index);

    ClipQuality moving;
    for (size_t i = 0; i < bookPages().size(); ++i)
        merge(moving, measureClip(ClipRenderer(ClipSpec::parse(movingPage(bookPages()[i], int(i) + 1)), pictures), index));
    out << "every page moving (7 clips of 60 VGA frames, blur, noise, light 1 -> 0.7 -> 1.1):\n";
    line(out, "corner error", "median " + fixed(percentile(moving.cornerErrors, 0.5)) + " px, 95th percentile " +
                                  fixed(percentile(moving.cornerErrors, 0.95)) + " px (" +
                                  std::to_string(moving.cornerErrors.size()) + " corners)");
    line(out, "recall", fixed(100.0 * moving.framesFound / std::max(1, moving.framesWithPage), 1) + " % of " +
                            std::to_string(moving.framesWithPage) + " frames");
    std::vector<double> first(moving.firstDetection.begin(), moving.firstDetection.end());
    line(out, "first detection", "at most " + fixed(percentile(first, 1.0), 0) + " frames after the page appears");
    line(out, "pose", "rotation error median " + fixed(percentile(moving.rotationErrors, 0.5)) + " deg, 95th " +
                          fixed(percentile(moving.rotationErrors, 0.95)) + " deg; position error median " +
                          fixed(100 * percentile(moving.positionErrors, 0.5)) + " %, 95th " +
                          fixed(100 * percentile(moving.positionErrors, 0.95)) + " % of the distance");
    line(out, "false pages", std::to_string(moving.falsePages));

    const ClipQuality four = measureClip(ClipRenderer(ClipSpec::parse(fourPages()), pictures), index);
    out << "four pages at once (30 frames):\n";
    line(out, "most pages tracking in one frame", std::to_string(four.mostTracked));
    line(out, "recall", fixed(100.0 * four.framesFound / std::max(1, four.framesWithPage), 1) + " %");

    ClipQuality empty;
    for (int seed = 0; seed < 10; ++seed) {
        // A fresh copy for each table, so the other book's page is there for the renderer but
        // never reaches the index.
        std::vector<PagePicture> others = pictures;
        others.push_back({"other" + std::to_string(seed), drawOtherPage(seed), 0.2f});
        merge(empty, measureClip(ClipRenderer(ClipSpec::parse(emptyTable(seed)), others), index));
    }
    out << "no page of ours (" << empty.frames << " frames of 10 tables, each with another book's page):\n";
    line(out, "false pages", std::to_string(empty.falsePages));
    printRoom(out, pictures, index);
}

}  // namespace bookar::camclip
