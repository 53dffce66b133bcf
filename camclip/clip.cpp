/*
 * Turns a JSON description of a clip into camera frames with the truth about the pages in them.
 * Parsing checks the values and sorts the keys by frame, which the interpolation between keys
 * relies on. The renderer then pairs each page of the clip with its picture, halved repeatedly,
 * and prepares a background and a skin texture once. A frame is built from these alone:
 * background, pages in the clip's order, hands over them, then light, blur and noise. Writing a
 * clip renders its frames in turn and saves them beside a truth file.
 */
#include "camclip/clip.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "camclip/page_art.h"
#include "platform/ar/page_index.h"
#include "platform/ar/picture_file.h"
#include "platform/ar/reference_image_library.h"
#include "platform/core/content.h"

namespace bookar::camclip {

namespace {

using Json = nlohmann::json;

// A member left out reaches this as a JSON null and so fails as "must be a number". The finite
// test matters because a NaN compares false with both limits and would pass the range checks of
// the callers.
double number(const Json& value, const std::string& what) {
    if (!value.is_number()) throw ClipError(what + " must be a number");
    const double n = value.get<double>();
    if (!std::isfinite(n)) throw ClipError(what + " must be a finite number");
    return n;
}

// A stream drops trailing zeros, so a limit reads "50" in a message where std::to_string would
// give "50.000000".
std::string plainNumber(double n) {
    std::ostringstream text;
    text << n;
    return text.str();
}

// A number of the clip within what rendering can afford.
double bounded(const Json& value, const std::string& what, double low, double high, const char* unit) {
    const double n = number(value, what);
    if (n < low || n > high)
        throw ClipError(what + " must be from " + plainNumber(low) + " to " + plainNumber(high) + (*unit ? " " : "") + unit);
    return n;
}

Vec3 vec3(const Json& value, const std::string& what, double limit, const char* unit) {
    if (!value.is_array() || value.size() != 3) throw ClipError(what + " must be [x, y, z]");
    Vec3 v;
    for (int i = 0; i < 3; ++i) {
        const double n = number(value[size_t(i)], what);
        if (std::abs(n) > limit) throw ClipError(what + " must be from -" + plainNumber(limit) + " to " + plainNumber(limit) + " " + unit);
        v[i] = float(n);
    }
    return v;
}

cv::Point2f point(const Json& value, const std::string& what, double low, double high, const char* unit) {
    if (!value.is_array() || value.size() != 2) throw ClipError(what + " must be [x, y]");
    return cv::Point2f(float(bounded(value[0], what, low, high, unit)), float(bounded(value[1], what, low, high, unit)));
}

// Serves for seeds and hands' times as well as key frames. The upper limit keeps the conversion to
// int exact; 12.0 is accepted, 12.5 is not.
int frameOf(const Json& value, const std::string& what) {
    const double n = number(value, what);
    if (n < 0 || n > 1e7 || n != std::floor(n)) throw ClipError(what + " must be a whole number from 0");
    return int(n);
}

// A list that is left out gives no keys, and at() then answers with its caller's default.
std::vector<Keyed> keyed(const Json& clip, const char* name, double high, const char* unit) {
    std::vector<Keyed> keys;
    if (!clip.contains(name)) return keys;
    if (!clip[name].is_array()) throw ClipError(std::string("\"") + name + "\" must be an array of {frame, value}");
    for (const Json& key : clip[name])
        keys.push_back({frameOf(key.value("frame", Json()), std::string("a \"") + name + "\" key's frame"),
                        bounded(key.value("value", Json()), std::string("a \"") + name + "\" value", 0, high, unit)});
    // Keys of the same frame keep their written order, which makes a step: with values 2 and then
    // 5 at frame 10, at() gives 2 at frame 10 and starts from 5 after it.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyed& a, const Keyed& b) { return a.frame < b.frame; });
    return keys;
}

// Interpolates linearly between the two keys around the frame and holds the first and last values
// beyond the ends. Keys of 2 at frame 0 and 4 at frame 10 give 3 at frame 5. The keys must be
// sorted by frame.
double at(const std::vector<Keyed>& keys, int frame, double otherwise) {
    if (keys.empty()) return otherwise;
    if (frame <= keys.front().frame) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i)
        if (frame <= keys[i].frame) {
            const double t = double(frame - keys[i - 1].frame) / std::max(1, keys[i].frame - keys[i - 1].frame);
            return keys[i - 1].value + (keys[i].value - keys[i - 1].value) * t;
        }
    return keys.back().value;
}

// Applied before a key's own turn, so a turn of zero means this orientation and not the identity.
const Quat facing = angleAxis(-90, axis::right);

// The frame may be fractional, because the exposure samples moments between frames. The path must
// be sorted and hold at least one key; parse() ensures both.
PagePose poseAt(const std::vector<PoseKey>& path, double frame) {
    size_t i = 1;
    while (i + 1 < path.size() && frame > path[i].frame) ++i;
    const PoseKey& a = path[i - 1];
    const PoseKey& b = path[std::min(i, path.size() - 1)];
    // The clamp holds the end poses for moments before the first or after the last key. With a
    // single key, a and b are the same key, and the test avoids a division by zero.
    const float t = b.frame > a.frame ? std::clamp(float(frame - a.frame) / float(b.frame - a.frame), 0.0f, 1.0f) : 0.0f;
    // Slerp takes the shorter way round: keys turned by 0 and 270 degrees go back through 90, and
    // 0 to 360 does not move at all. A full spin needs keys in between, less than 180 degrees
    // apart.
    const Quat turn = glm::slerp(fromEuler(a.turn), fromEuler(b.turn), t);
    return {glm::mix(a.position, b.position, t), glm::normalize(turn * facing)};
}

// Sums the signed triangles from the origin to each side; the absolute value makes the corners'
// direction irrelevant. The square (0,0), (2,0), (2,2), (0,2) gives (0 + 4 + 4 + 0) / 2 = 4.
double quadArea(const std::array<cv::Point2f, 4>& q) {
    double area = 0;
    for (size_t i = 0; i < 4; ++i) area += q[i].cross(q[(i + 1) % 4]) / 2;
    return std::abs(area);
}

}  // namespace

// Stops at the first value that breaks a rule. Members left out keep the defaults of ClipSpec, and
// unknown ones are ignored.
ClipSpec ClipSpec::parse(const std::string& text) {
    Json clip;
    try {
        clip = Json::parse(text);
    } catch (const Json::exception& e) {
        throw ClipError(std::string("not valid JSON (") + e.what() + ")");
    }
    if (!clip.is_object()) throw ClipError("a clip is a JSON object");
    ClipSpec spec;
    if (clip.contains("size")) {
        const cv::Point2f size = point(clip["size"], "\"size\"", 16, 4096, "pixels each way");
        spec.size = cv::Size(int(size.x), int(size.y));
    }
    if (clip.contains("fieldOfView")) spec.fieldOfView = number(clip["fieldOfView"], "\"fieldOfView\"");
    if (spec.fieldOfView <= 1 || spec.fieldOfView >= 170) throw ClipError("\"fieldOfView\" must be between 1 and 170 degrees");
    if (clip.contains("frames")) spec.frames = int(bounded(clip["frames"], "\"frames\"", 0, maxFrames, ""));
    if (clip.contains("exposure")) spec.exposure = bounded(clip["exposure"], "\"exposure\"", 0, 1, "of a frame");
    if (clip.contains("seed")) spec.seed = frameOf(clip["seed"], "\"seed\"");
    if (clip.contains("pages")) {
        if (!clip["pages"].is_array()) throw ClipError("\"pages\" must be an array");
        for (const Json& page : clip["pages"]) {
            if (spec.pages.size() >= maxPages) throw ClipError("\"pages\" may hold at most " + plainNumber(maxPages) + " pages");
            if (!page.is_object() || !page.value("name", Json()).is_string())
                throw ClipError("every page needs a \"name\"");
            Page p{page["name"].get<std::string>(), {}};
            // poseAt() and render() read the first and last keys without a test, so an empty path
            // must not get past here.
            if (!page.value("path", Json()).is_array() || page["path"].empty())
                throw ClipError("the page \"" + p.name + "\" needs a \"path\" of key frames");
            for (const Json& key : page["path"]) {
                PoseKey k;
                k.frame = frameOf(key.value("frame", Json()), "a key's frame");
                if (key.contains("position")) k.position = vec3(key["position"], "a key's position", 100, "metres");
                if (key.contains("turn")) k.turn = vec3(key["turn"], "a key's turn", 3600, "degrees");
                // Positions between keys are mixed linearly, so testing the keys keeps the
                // positions between them in front of the camera too.
                if (k.position.z <= 0.01f) throw ClipError("a page must be in front of the camera (position z above 0.01)");
                p.path.push_back(k);
            }
            std::stable_sort(p.path.begin(), p.path.end(), [](const PoseKey& a, const PoseKey& b) { return a.frame < b.frame; });
            spec.pages.push_back(std::move(p));
        }
    }
    // A blur's kernel grows with its sigma: 50 pixels already smear a VGA
    // frame into a few patches.
    if (clip.contains("table")) {
        // An empty path is refused because the renderer takes an empty table to mean a drawn
        // background.
        if (!clip["table"].is_string() || clip["table"].get<std::string>().empty())
            throw ClipError("\"table\" must be the path of a picture");
        spec.table = clip["table"].get<std::string>();
    }
    spec.blur = keyed(clip, "blur", 50, "pixels");
    spec.noise = keyed(clip, "noise", 255, "grey levels");
    spec.light = keyed(clip, "light", 10, "times the brightness");
    if (clip.contains("hands")) {
        if (!clip["hands"].is_array()) throw ClipError("\"hands\" must be an array");
        for (const Json& hand : clip["hands"]) {
            if (spec.hands.size() >= maxHands) throw ClipError("\"hands\" may hold at most " + plainNumber(maxHands) + " hands");
            Hand h;
            h.from = frameOf(hand.value("from", Json()), "a hand's \"from\"");
            h.to = frameOf(hand.value("to", Json()), "a hand's \"to\"");
            h.start = point(hand.value("start", Json()), "a hand's \"start\"", -16384, 16384, "pixels");
            // Without an end the hand stays where it starts. Both points may lie outside the
            // frame, so a hand can slide in from its edge.
            h.end = hand.contains("end") ? point(hand["end"], "a hand's \"end\"", -16384, 16384, "pixels") : h.start;
            if (hand.contains("size")) {
                const cv::Point2f s = point(hand["size"], "a hand's \"size\"", 1, 16384, "pixels");
                h.size = cv::Size2f(s.x, s.y);
            }
            spec.hands.push_back(h);
        }
    }
    return spec;
}

// Entries of the library that name no picture are skipped, but a picture that is named and cannot
// be found or read stops the loading.
std::vector<PagePicture> loadPagePictures(const ContentIndex& content) {
    const auto file = content.resource("AR/ReferenceImageLibrary");
    if (!file) throw ClipError("the content folders hold no AR/ReferenceImageLibrary");
    ReferenceImageLibrary library;
    try {
        library = ReferenceImageLibrary::load(*file);
    } catch (const ReferenceImageLibraryError& e) {
        throw ClipError(e.what());
    }
    std::vector<PagePicture> pictures;
    for (const ReferenceImage& page : library.images) {
        if (page.picture.empty()) continue;
        const auto picture = content.resource(page.picture);
        std::string why;
        cv::Mat pixels = picture ? readPicture(*picture, why) : cv::Mat();
        if (pixels.empty()) throw ClipError("the picture \"" + page.picture + "\" of \"" + page.name + "\" cannot be read");
        pictures.push_back({page.name, pixels, page.physicalWidth});
    }
    return pictures;
}

std::filesystem::path builtInContentFolder() { return BOOKAR_CONTENT_DIR; }

// Loads and decodes the pictures anew on each call, so callers that need them often should keep
// the result.
std::vector<PagePicture> bookPictures() { return loadPagePictures(ContentIndex({builtInContentFolder()})); }

// The index is built once, after the last page is added.
void indexPictures(const std::vector<PagePicture>& pictures, PageIndex& index) {
    for (const PagePicture& page : pictures) index.add(page.name, page.picture, page.width);
    index.build();
}

// The pictures are looked up by exact name. drawn_ gets its entries in the order of spec_.pages,
// and render() uses one index for both. The parameter spec is moved from, so the body reads spec_.
ClipRenderer::ClipRenderer(ClipSpec spec, const std::vector<PagePicture>& pictures) : spec_(std::move(spec)) {
    for (const ClipSpec::Page& page : spec_.pages) {
        auto found = std::find_if(pictures.begin(), pictures.end(), [&](const PagePicture& p) { return p.name == page.name; });
        if (found == pictures.end()) throw ClipError("no page \"" + page.name + "\" among the pages' pictures");
        // The first level shares its pixels with the caller's picture, as copies of a cv::Mat do;
        // drawing into that picture later would change the frames.
        Drawn drawn{found->width, {found->picture}};
        // Each level is half as wide as the one before, down to 64 pixels or less: 1000, 500, 250,
        // 125, 63.
        while (drawn.levels.back().cols > 64) {
            cv::Mat half;
            cv::pyrDown(drawn.levels.back(), half);
            drawn.levels.push_back(half);
        }
        drawn_.push_back(std::move(drawn));
    }
    if (spec_.table.empty()) {
        background_ = drawBackground(spec_.size, spec_.seed);
    } else {
        // A photograph of a table top, tiled to the frame's size from a
        // place the seed picks.
        std::string why;
        const cv::Mat table = readPicture(spec_.table, why);
        if (table.empty()) throw ClipError("the table picture " + spec_.table.string() + " cannot be read: " + why);
        cv::Mat tiled;
        // Two more tiles than whole ones fit leave room for the offset below. A frame 480 high
        // over a table 300 high gets 3 tiles, 900 rows, and the furthest offset needs 299 + 480 =
        // 779.
        cv::repeat(table, spec_.size.height / table.rows + 2, spec_.size.width / table.cols + 2, tiled);
        // The limit on seeds in frameOf() keeps these products within an int and the offsets from
        // being negative.
        const cv::Point at(spec_.seed * 97 % table.cols, spec_.seed * 61 % table.rows);
        // The clone lets the large tiled picture go; a plain view would keep all of it in memory.
        background_ = tiled(cv::Rect(at, spec_.size)).clone();
    }
    // A few random tones enlarged smoothly give soft blotches. The texture is fixed to the frame,
    // so a moving hand uncovers other parts of it.
    cv::RNG rng(spec_.seed);
    cv::Mat tone(32, 32, CV_8UC3);
    rng.fill(tone, cv::RNG::UNIFORM, cv::Scalar(90, 120, 170), cv::Scalar(120, 150, 210));
    cv::resize(tone, skin_, spec_.size, 0, 0, cv::INTER_CUBIC);
}

CameraIntrinsics ClipRenderer::intrinsics() const {
    return CameraIntrinsics::fromFieldOfView(spec_.size.width, spec_.size.height, spec_.fieldOfView);
}

// Draws from scratch and changes no member, so frames can be rendered in any order with the same
// result. Until the hidden pages are erased near the end, masks and truth run in step, one entry
// for each page drawn.
void ClipRenderer::render(int n, cv::Mat& frame, std::vector<PageTruth>& truth) const {
    // A copy of the pixels, since assigning the cv::Mat would share them and the pages would be
    // drawn into the background itself.
    background_.copyTo(frame);
    truth.clear();
    const CameraIntrinsics camera = intrinsics();
    std::vector<cv::Mat> masks;
    for (size_t i = 0; i < spec_.pages.size(); ++i) {
        const ClipSpec::Page& page = spec_.pages[i];
        // A page with one key stays from that frame to the end of the clip; one with several shows
        // only from its first to its last key.
        if (n < page.path.front().frame || (page.path.size() > 1 && n > page.path.back().frame)) continue;
        const Drawn& drawn = drawn_[i];
        const cv::Mat& full = drawn.levels.front();
        const float height = drawn.width * float(full.rows) / float(full.cols);
        PageTruth seen{page.name, {}, poseAt(page.path, n), 0};
        seen.corners = cornersFromPose(seen.pose, drawn.width, height, camera);
        // The finest level no more than one and a half times as wide as it
        // shows, so the picture is filtered, not aliased.
        const double shown = std::max(cv::norm(seen.corners[1] - seen.corners[0]), cv::norm(seen.corners[2] - seen.corners[3]));
        // A picture 1000 wide that shows 200 wide has a limit of 300: the levels of 1000 and 500
        // are passed over and 250 is taken.
        size_t level = 0;
        while (level + 1 < drawn.levels.size() && drawn.levels[level].cols > 1.5 * shown) ++level;
        const cv::Mat& picture = drawn.levels[level];
        // Pixel centres lie at whole coordinates, so a picture 4 wide reaches from -0.5 to 3.5.
        // Using the outer edges keeps the page in the same place whichever level is drawn.
        const float w = float(picture.cols) - 0.5f, h = float(picture.rows) - 0.5f;
        const std::array<cv::Point2f, 4> from{cv::Point2f(-0.5f, -0.5f), cv::Point2f(w, -0.5f), cv::Point2f(w, h),
                                              cv::Point2f(-0.5f, h)};
        if (spec_.exposure > 0) {
            // The page smeared along its path while the shutter is open.
            constexpr int samples = 9;
            // sum gathers the page's colour, and cover counts how many of the samples reach each
            // pixel, with fractions along the edges.
            cv::Mat sum = cv::Mat::zeros(frame.size(), CV_32FC3), cover = cv::Mat::zeros(frame.size(), CV_32F), one, alpha;
            const cv::Mat opaque(picture.size(), CV_32F, cv::Scalar(1));
            for (int k = 0; k < samples; ++k) {
                // The samples are centred on the frame: an exposure of 0.5 runs from n - 0.25 to n
                // + 0.25, so the pose in the truth is that of the middle of the exposure.
                const double when = n + spec_.exposure * (double(k) / (samples - 1) - 0.5);
                const auto corners = cornersFromPose(poseAt(page.path, when), drawn.width, height, camera);
                const cv::Mat sample = cv::getPerspectiveTransform(from.data(), corners.data());
                cv::warpPerspective(picture, one, sample, frame.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT);
                cv::warpPerspective(opaque, alpha, sample, frame.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT);
                one.convertTo(one, CV_32FC3);
                sum += one;
                cover += alpha;
            }
            cv::Mat under, coverRgb;
            frame.convertTo(under, CV_32FC3);
            cv::merge(std::vector<cv::Mat>{cover, cover, cover}, coverRgb);
            // What lies beneath shows for the samples that missed the pixel. With 3 of 9 samples
            // at 200 over a ground of 50, this gives (50 * 6 + 600) / 9 = 100.
            under = (under.mul(cv::Scalar::all(samples) - coverRgb) + sum) / samples;
            under.convertTo(frame, CV_8UC3);
        } else {
            const cv::Mat homography = cv::getPerspectiveTransform(from.data(), seen.corners.data());
            // The transparent border leaves the pixels outside the page as they are, so the
            // background and earlier pages remain.
            cv::warpPerspective(picture, frame, homography, frame.size(), cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);
        }
        cv::Mat mask = cv::Mat::zeros(frame.size(), CV_8U);
        std::vector<cv::Point> quad;
        // Corners are passed in sixteenths of a pixel, matching the shift of 4 below: 10.5 becomes
        // 168.
        for (const cv::Point2f& c : seen.corners) quad.emplace_back(cvRound(c.x * 16), cvRound(c.y * 16));
        cv::fillConvexPoly(mask, quad, 255, cv::LINE_8, 4);
        // A later page lies on top, so its pixels are taken from the masks of the pages before it.
        for (cv::Mat& under : masks) under.setTo(0, mask);
        masks.push_back(mask);
        seen.visible = quadArea(seen.corners);  // the whole area, for now
        truth.push_back(seen);
    }
    for (const Hand& hand : spec_.hands) {
        if (n < hand.from || n > hand.to) continue;
        // A hand with a single frame stays at its start, without a division by zero.
        const float t = hand.to > hand.from ? float(n - hand.from) / float(hand.to - hand.from) : 0;
        const cv::Point2f centre = hand.start + (hand.end - hand.start) * t;
        cv::Mat mask = cv::Mat::zeros(frame.size(), CV_8U);
        cv::ellipse(mask, cv::RotatedRect(centre, hand.size, 0), 255, cv::FILLED, cv::LINE_AA);
        skin_.copyTo(frame, mask);
        // Both copyTo and setTo take any mask value but zero, so the smoothed rim counts as hand
        // in the picture and in the masks alike.
        for (cv::Mat& under : masks) under.setTo(0, mask);
    }
    // The area includes what lies outside the frame, while the mask holds only pixels still seen.
    // An area of 10,000 with 2,500 pixels under a hand gives 0.75. Counting whole pixels can
    // slightly exceed the area, hence the limit of 1.
    for (size_t i = 0; i < truth.size(); ++i) truth[i].visible = std::min(1.0, cv::countNonZero(masks[i]) / truth[i].visible);
    // Erasing must wait until the shares are worked out, because it breaks the match between truth
    // and masks.
    std::erase_if(truth, [](const PageTruth& t) { return t.visible <= 0; });

    // Light comes before blur and noise, so the grain is neither brightened nor smoothed. Values
    // that exceed 255 are held there.
    if (const double gain = at(spec_.light, n, 1); gain != 1) frame.convertTo(frame, -1, gain);
    if (const double sigma = at(spec_.blur, n, 0); sigma > 0) cv::GaussianBlur(frame, frame, cv::Size(), sigma);
    if (const double sigma = at(spec_.noise, n, 0); sigma > 0) {
        // Signed 16-bit values keep the negative half of the grain; the conversion back holds the
        // sums within 0 to 255.
        cv::Mat grain(frame.size(), CV_16SC3);
        // Seeding by frame gives each frame its own grain, the same however often or in whatever
        // order it is rendered: seed 8 and frame 3 give 63355. The cast comes first because the
        // product can exceed an int.
        cv::RNG rng(uint64_t(spec_.seed) * 7919 + n);
        rng.fill(grain, cv::RNG::NORMAL, 0, sigma);
        cv::Mat mixed;
        frame.convertTo(mixed, CV_16SC3);
        mixed += grain;
        mixed.convertTo(frame, CV_8UC3);
    }
}

// The truth file is written last, so a failure among the frames leaves their pictures without a
// new truth file. Files of the same names are overwritten.
void writeClip(const ClipRenderer& clip, const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw ClipError("cannot make the folder " + folder.string() + " (" + error.message() + ")");
    Json frames = Json::array();
    cv::Mat frame;
    std::vector<PageTruth> truth;
    for (int n = 0; n < clip.spec().frames; ++n) {
        clip.render(n, frame, truth);
        char name[32];
        // Padding with zeros makes the names sort in frame order.
        std::snprintf(name, sizeof name, "frame_%05d.png", n);
        if (!cv::imwrite((folder / name).string(), frame)) throw ClipError("cannot write " + (folder / name).string());
        // Made an array explicitly, so a frame without visible pages gets an empty list and not
        // null.
        Json pages = Json::array();
        for (const PageTruth& page : truth) {
            Json corners = Json::array();
            for (const cv::Point2f& c : page.corners) corners.push_back({c.x, c.y});
            const Quat& q = page.pose.rotation;
            pages.push_back({{"name", page.name},
                             {"visible", page.visible},
                             {"corners", corners},
                             {"position", {page.pose.position.x, page.pose.position.y, page.pose.position.z}},
                             {"rotation", {q.x, q.y, q.z, q.w}}});
        }
        // The file name is stored without its folder, so the clip can be moved as a whole.
        frames.push_back({{"frame", n}, {"file", name}, {"pages", pages}});
    }
    const CameraIntrinsics k = clip.intrinsics();
    const Json truthFile{{"size", {clip.spec().size.width, clip.spec().size.height}},
                         {"fieldOfView", clip.spec().fieldOfView},
                         {"intrinsics", {{"fx", k.fx}, {"fy", k.fy}, {"cx", k.cx}, {"cy", k.cy}}},
                         {"frames", frames}};
    std::ofstream out(folder / "truth.json");
    out << truthFile.dump(1) << '\n';
    // A stream that failed to open stays failed through the write, so this test catches that as
    // well.
    if (!out) throw ClipError("cannot write " + (folder / "truth.json").string());
}

}  // namespace bookar::camclip
