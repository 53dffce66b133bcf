/*
 * Paints synthetic book pages and table tops with OpenCV, taking every random choice from a seeded
 * cv::RNG. Noise is the base: colour ramps turn it into texture maps, planet wraps these onto lit
 * discs, and one drawing function per subject builds a picture from such parts. A table ties each
 * subject to its title and text, and compose sets picture, title, paragraph and close-ups on the
 * sheet. One generator goes by reference through a whole page, so adding, dropping or reordering a
 * random call changes what is drawn after it. Colours are in BGR order throughout.
 */
#include "camclip/page_art.h"

#include <array>
#include <cmath>
#include <functional>
#include <numbers>

#include <opencv2/imgproc.hpp>

namespace bookar::camclip {

namespace {

const cv::Size pageSize(600, 848);
// Each subject's picture has exactly this size, because compose copies it into a view of the page.
// The drawing functions also hold absolute coordinates, such as the car between x = 90 and 490,
// that count on 520 x 440.
const cv::Rect pictureArea(40, 110, 520, 440);

// Smooth random texture in [0, 1]: octaves of random grids scaled up.
cv::Mat noise(cv::Size size, cv::RNG& rng, int coarsest, int octaves) {
    cv::Mat sum = cv::Mat::zeros(size, CV_32F);
    float weight = 1, total = 0;
    // Each octave doubles the cells and takes 0.55 of the weight before it (1, 0.55, 0.3025), so
    // fine detail stays fainter than the broad shapes.
    for (int o = 0, cells = coarsest; o < octaves; ++o, cells *= 2, weight *= 0.55f) {
        // Grid rows follow the picture's shape to keep the cells about square: 4 cells across a
        // 520 x 440 sky give 4 * 440 / 520 = 3 rows. The floor of 2 keeps a wide, low picture from
        // getting a grid without rows.
        cv::Mat grid(std::max(2, cells * size.height / size.width), cells, CV_32F);
        rng.fill(grid, cv::RNG::UNIFORM, 0.0, 1.0);
        cv::Mat up;
        cv::resize(grid, up, size, 0, 0, cv::INTER_CUBIC);
        sum += up * weight;
        total += weight;
    }
    // Dividing by the sum of the weights undoes the scaling by octaves. Cubic resizing can
    // overshoot the grid values a little, so a result may fall just outside [0, 1]; the clamp in
    // mix absorbs that.
    return sum / total;
}

// Linear blend from a to b. The clamp lets callers pass factors that run below 0 or above 1, which
// give plain a or plain b, and keeps the casts to uchar in range. The channel differences are
// ints, so b may be darker than a: 200 to 100 at t = 0.25 gives 175.
cv::Vec3b mix(cv::Vec3b a, cv::Vec3b b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return cv::Vec3b(uchar(a[0] + (b[0] - a[0]) * t), uchar(a[1] + (b[1] - a[1]) * t), uchar(a[2] + (b[2] - a[2]) * t));
}

void stars(cv::Mat& sky, cv::RNG& rng, int count) {
    for (int i = 0; i < count; ++i) {
        const cv::Point p(rng.uniform(0, sky.cols), rng.uniform(0, sky.rows));
        // For ints, cv::RNG::uniform leaves out its upper bound, here and in the rest of the code,
        // so shades run from 120 to 255.
        const int shade = rng.uniform(120, 256);
        cv::circle(sky, p, rng.uniform(0, 100) < 85 ? 1 : 2, cv::Scalar(shade, shade, std::min(255, shade + 20)),
                   cv::FILLED, cv::LINE_AA);
    }
}

// A lit sphere: `surface` gives the colour at a point of the disc in
// [-1, 1]^2; the light comes from the upper left.
void planet(cv::Mat& canvas, cv::Point centre, int radius, const std::function<cv::Vec3b(float, float)>& surface) {
    // Walks the square around the disc, so the cost grows with the square of the radius even where
    // the disc lies off the canvas. radius must not be 0, since both coordinates are divided by
    // it.
    for (int y = -radius; y <= radius; ++y)
        for (int x = -radius; x <= radius; ++x) {
            const float u = float(x) / radius, v = float(y) / radius, r2 = u * u + v * v;
            const cv::Point p = centre + cv::Point(x, y);
            // Skipping points off the canvas lets a caller put the centre outside the picture, as
            // solarSystem does with its sun.
            if (r2 > 1 || p.x < 0 || p.y < 0 || p.x >= canvas.cols || p.y >= canvas.rows) continue;
            // z is the height of the unit sphere over this point, so (u, v, z) is the surface
            // normal. It is multiplied with (-0.5, -0.45, 0.74), a direction of length 1. The
            // middle of the disc gets 0.25 + 0.9 * 0.74 = 0.916, while the lower right rim stops
            // at the floor of 0.08 instead of turning black.
            const float z = std::sqrt(1 - r2);
            const float light = std::clamp(0.25f + 0.9f * (-0.5f * u - 0.45f * v + 0.74f * z), 0.08f, 1.1f);
            // The divisor shrinks towards the rim and squeezes the texture sideways there, as on a
            // ball. At z = 0 it is 0.4, so surface can be asked for u up to 2.5 and has to clamp
            // it; v stays within [-1, 1].
            cv::Vec3b c = surface(u / (0.4f + 0.6f * z), v);
            for (int k = 0; k < 3; ++k) c[k] = cv::saturate_cast<uchar>(c[k] * light);
            canvas.at<cv::Vec3b>(p) = c;
        }
}

// Samples a texture map at disc coordinates.
std::function<cv::Vec3b(float, float)> mapped(const cv::Mat& map) {
    // The function holds a reference to the map, so it must not outlive the Mat passed in; the
    // callers here use it up within one planet call. The clamps hold stretched u values at the
    // map's edge column.
    return [&map](float u, float v) {
        const int x = std::clamp(int((u * 0.5f + 0.5f) * (map.cols - 1)), 0, map.cols - 1);
        const int y = std::clamp(int((v * 0.5f + 0.5f) * (map.rows - 1)), 0, map.rows - 1);
        return map.at<cv::Vec3b>(y, x);
    };
}

// Turns a CV_32F field into colours by a ramp of (value, colour) stops. The ramp needs at least
// two stops in rising order, as the search starts at the second and ends at the last. Values
// beyond either end get the first or last colour through the clamp in mix.
cv::Mat colourMap(const cv::Mat& field, const std::vector<std::pair<float, cv::Vec3b>>& ramp) {
    cv::Mat out(field.size(), CV_8UC3);
    for (int y = 0; y < field.rows; ++y)
        for (int x = 0; x < field.cols; ++x) {
            const float f = field.at<float>(y, x);
            size_t i = 1;
            while (i + 1 < ramp.size() && f > ramp[i].first) ++i;
            // Between stops 0.5 and 0.53, a value of 0.515 gives t = 0.015 / 0.03 = 0.5, the
            // midpoint of the two colours. The floor of 1e-3 avoids a division by zero when two
            // stops share a value.
            const float t = (f - ramp[i - 1].first) / std::max(1e-3f, ramp[i].first - ramp[i - 1].first);
            out.at<cv::Vec3b>(y, x) = mix(ramp[i - 1].second, ramp[i].second, t);
        }
    return out;
}

// Each disc is drawn on a black image first so that it can be subtracted from the map: the texture
// still shows, channels stop at 0 and overlapping craters grow darker. This costs one full-size
// image per crater. The thin rim sits one pixel up and to the left.
void craters(cv::Mat& map, cv::RNG& rng, int count, int maxRadius) {
    for (int i = 0; i < count; ++i) {
        const cv::Point p(rng.uniform(0, map.cols), rng.uniform(0, map.rows));
        const int r = rng.uniform(3, maxRadius);
        cv::Mat shadow = cv::Mat::zeros(map.size(), map.type());
        cv::circle(shadow, p, r, cv::Scalar::all(35), cv::FILLED, cv::LINE_AA);
        map -= shadow;
        cv::circle(map, p + cv::Point(-1, -1), r, cv::Scalar(60, 70, 80), 1, cv::LINE_AA);
    }
}

cv::Mat space(cv::RNG& rng) {
    cv::Mat sky(pictureArea.size(), CV_8UC3, cv::Scalar(30, 12, 8));
    cv::Mat haze = noise(sky.size(), rng, 4, 5);
    for (int y = 0; y < sky.rows; ++y)
        for (int x = 0; x < sky.cols; ++x) {
            // Noise below 0.45 adds nothing and leaves the sky dark. A value of 0.7 gives h of
            // about 40, which adds about 40, 16 and 28 to blue, green and red.
            const float h = std::max(0.0f, haze.at<float>(y, x) - 0.45f) * 160;
            sky.at<cv::Vec3b>(y, x) += cv::Vec3b(uchar(h), uchar(h * 0.4f), uchar(h * 0.7f));
        }
    // The stars come after the haze, which would otherwise be added on top of them and tint them.
    stars(sky, rng, 500);
    return sky;
}

cv::Mat solarSystem(cv::RNG& rng) {
    cv::Mat art = space(rng);
    // The centre lies 60 pixels off the left edge, so with a radius of 170 a slice 110 pixels wide
    // shows.
    const cv::Point sun(-60, art.rows / 2);
    cv::Mat glow = noise(cv::Size(400, 400), rng, 6, 5);
    planet(art, sun, 170, [&](float u, float v) {
        // Maps [-1, 1] to the rows and columns of the 400 x 400 noise. The clamp is needed for u,
        // which planet can stretch past 1.
        const float g = glow.at<float>(std::clamp(int((v + 1) * 199), 0, 399), std::clamp(int((u + 1) * 199), 0, 399));
        return mix(cv::Vec3b(0, 120, 255), cv::Vec3b(120, 240, 255), g * 1.4f - 0.2f);
    });
    const std::array<cv::Vec3b, 8> colours{cv::Vec3b(150, 150, 160), cv::Vec3b(120, 190, 230), cv::Vec3b(200, 120, 60),
                                           cv::Vec3b(60, 80, 200),    cv::Vec3b(120, 170, 210), cv::Vec3b(140, 200, 220),
                                           cv::Vec3b(220, 200, 150), cv::Vec3b(230, 120, 70)};
    for (int i = 0; i < 8; ++i) {
        // Orbits run from 150 to 465 in steps of 45, flattened to 0.7 in height. A planet's angle
        // stays within 55 degrees of the axis, inside the drawn arc of 70, and its position is
        // flattened alike, so it sits on its line.
        const int orbit = 150 + i * 45;
        cv::ellipse(art, sun, cv::Size(orbit, orbit * 7 / 10), 0, -70, 70, cv::Scalar(150, 150, 150), 1, cv::LINE_AA);
        const double a = (rng.uniform(-55, 55)) * std::numbers::pi / 180;
        const cv::Point p = sun + cv::Point(int(orbit * std::cos(a)), int(orbit * 0.7 * std::sin(a)));
        cv::Mat bands = noise(cv::Size(64, 64), rng, 3, 4);
        const cv::Vec3b base = colours[i];
        // The remainder spreads the radii without a second table: 8, 15, 22, 10, 17, 24, 12, 19.
        planet(art, p, 8 + (i * 7) % 19, [&](float u, float v) {
            const float b = bands.at<float>(std::clamp(int((v + 1) * 31), 0, 63), std::clamp(int((u + 1) * 31), 0, 63));
            return mix(base, cv::Vec3b(255, 255, 255), b * 0.7f - 0.1f);
        });
        // The sixth planet gets a tilted ring, drawn after the disc and so lying in front of it
        // all the way round.
        if (i == 5) cv::ellipse(art, p, cv::Size(34, 8), -15, 0, 360, cv::Scalar(160, 210, 230), 2, cv::LINE_AA);
    }
    return art;
}

// Puts one textured disc on a fresh sky. The map is finished before the call, so its random values
// come before those of the sky. The centre is at y = 230, which leaves 10 pixels under the largest
// radius in use, 200.
cv::Mat oneBody(cv::RNG& rng, const cv::Mat& map, int radius) {
    cv::Mat art = space(rng);
    planet(art, cv::Point(art.cols / 2, art.rows / 2 + 10), radius, mapped(map));
    return art;
}

cv::Mat earth(cv::RNG& rng) {
    // The close stops at 0.5, 0.53 and 0.56 change colour within a narrow range of noise, which
    // makes the coasts look sharp while the other ranges blend slowly.
    cv::Mat map = colourMap(noise(cv::Size(400, 400), rng, 4, 6),
                            {{0, cv::Vec3b(90, 30, 10)}, {0.5f, cv::Vec3b(160, 80, 30)}, {0.53f, cv::Vec3b(120, 170, 190)},
                             {0.56f, cv::Vec3b(60, 140, 70)}, {0.7f, cv::Vec3b(70, 110, 140)}, {1, cv::Vec3b(240, 240, 240)}});
    cv::Mat clouds = noise(map.size(), rng, 8, 5);
    // Clouds begin where their noise passes 0.58 and hide the ground fully from 0.83 on, since
    // (0.83 - 0.58) * 4 = 1. Below 0.58 the factor is clamped to 0 and the map stays as it is.
    for (int y = 0; y < map.rows; ++y)
        for (int x = 0; x < map.cols; ++x)
            map.at<cv::Vec3b>(y, x) = mix(map.at<cv::Vec3b>(y, x), cv::Vec3b(250, 250, 250), (clouds.at<float>(y, x) - 0.58f) * 4);
    return oneBody(rng, map, 190);
}

cv::Mat mars(cv::RNG& rng) {
    cv::Mat map = colourMap(noise(cv::Size(400, 400), rng, 5, 6),
                            {{0, cv::Vec3b(20, 40, 110)}, {0.45f, cv::Vec3b(40, 80, 190)}, {0.7f, cv::Vec3b(90, 140, 230)},
                             {1, cv::Vec3b(150, 190, 240)}});
    craters(map, rng, 90, 22);
    // The pale cap is centred 8 rows below the map's top edge, so its upper part is cut off and it
    // ends up at the top rim of the disc. It follows the craters in order to cover those beneath
    // it.
    cv::ellipse(map, cv::Point(200, 8), cv::Size(120, 30), 0, 0, 360, cv::Scalar(245, 245, 250), cv::FILLED, cv::LINE_AA);
    return oneBody(rng, map, 185);
}

cv::Mat jupiter(cv::RNG& rng) {
    cv::Mat swirl = noise(cv::Size(400, 400), rng, 6, 6);
    cv::Mat map(swirl.size(), CV_8UC3);
    for (int y = 0; y < map.rows; ++y)
        for (int x = 0; x < map.cols; ++x) {
            // The row drives the sine, so the bands repeat about every 70 rows (2 * pi / 0.09).
            // The swirl moves the phase by up to about 7 radians, more than a full turn, which
            // bends and breaks their edges.
            const float band = 0.5f + 0.5f * std::sin(y * 0.09f + swirl.at<float>(y, x) * 7);
            map.at<cv::Vec3b>(y, x) = mix(cv::Vec3b(90, 130, 180), cv::Vec3b(200, 225, 240), band);
        }
    cv::ellipse(map, cv::Point(260, 250), cv::Size(46, 26), 0, 0, 360, cv::Scalar(50, 70, 190), cv::FILLED, cv::LINE_AA);
    cv::ellipse(map, cv::Point(260, 250), cv::Size(30, 15), 0, 0, 360, cv::Scalar(80, 110, 210), cv::FILLED, cv::LINE_AA);
    cv::Mat art = oneBody(rng, map, 200);
    // The moons sit at (40, 40), (180, 137), (320, 234) and (460, 331). The middle two fall on the
    // planet's disc, so they have to be painted after oneBody.
    for (int i = 0; i < 4; ++i) {
        cv::Mat moon = colourMap(noise(cv::Size(40, 40), rng, 3, 3), {{0, cv::Vec3b(90, 110, 120)}, {1, cv::Vec3b(200, 220, 230)}});
        planet(art, cv::Point(40 + i * 140, 40 + (i * 97) % 360), 12, mapped(moon));
    }
    return art;
}

cv::Mat europa(cv::RNG& rng) {
    cv::Mat map = colourMap(noise(cv::Size(400, 400), rng, 5, 6),
                            {{0, cv::Vec3b(170, 180, 190)}, {0.5f, cv::Vec3b(200, 220, 230)}, {1, cv::Vec3b(235, 245, 250)}});
    for (int i = 0; i < 70; ++i) {
        // Each crack is a walk of 12 steps of about 18 pixels whose heading drifts by up to 0.4
        // radians a step, which gives a long curve without sharp corners. A walk may leave the
        // map; the drawing call clips it.
        std::vector<cv::Point> line{cv::Point(rng.uniform(0, 400), rng.uniform(0, 400))};
        double heading = rng.uniform(0.0, 2 * std::numbers::pi);
        for (int s = 0; s < 12; ++s) {
            heading += rng.uniform(-0.4, 0.4);
            line.push_back(line.back() + cv::Point(int(18 * std::cos(heading)), int(18 * std::sin(heading))));
        }
        cv::polylines(map, line, false, cv::Scalar(rng.uniform(20, 60), rng.uniform(40, 90), rng.uniform(90, 150)),
                      rng.uniform(1, 5), cv::LINE_AA);
    }
    craters(map, rng, 40, 12);
    return oneBody(rng, map, 190);
}

// Two-colour noise, used for sky, soil, metal, road and paint alike.
cv::Mat ground(cv::RNG& rng, cv::Size size, cv::Vec3b dark, cv::Vec3b light) {
    return colourMap(noise(size, rng, 8, 6), {{0, dark}, {1, light}});
}

cv::Mat probe(cv::RNG& rng) {
    // The matrix starts with undefined pixels, so the sky (rows 0 to 169) and the land (170 to the
    // end) must cover it between them. Each texture has to match the size of the view it is copied
    // into.
    cv::Mat art(pictureArea.size(), CV_8UC3);
    cv::Mat sky = ground(rng, cv::Size(art.cols, 170), cv::Vec3b(120, 150, 200), cv::Vec3b(170, 200, 230));
    sky.copyTo(art(cv::Rect(0, 0, art.cols, 170)));
    cv::Mat land = ground(rng, cv::Size(art.cols, art.rows - 170), cv::Vec3b(30, 60, 120), cv::Vec3b(100, 150, 210));
    land.copyTo(art(cv::Rect(0, 170, art.cols, art.rows - 170)));
    for (int i = 0; i < 40; ++i) {
        const cv::Point p(rng.uniform(0, art.cols), rng.uniform(0, 150));
        cv::ellipse(art, p, cv::Size(rng.uniform(20, 70), rng.uniform(3, 9)), rng.uniform(-10, 10), 0, 360,
                    cv::Scalar(rng.uniform(140, 200), rng.uniform(170, 220), rng.uniform(200, 250)), cv::FILLED, cv::LINE_AA);
    }
    for (int i = 0; i < 160; ++i) {
        // Rocks: irregular, each lit from the upper left.
        const cv::Point p(rng.uniform(0, art.cols), rng.uniform(175, art.rows));
        // Rocks grow with their distance below the horizon at 170, for depth: at y = 175 the
        // radius is 3, at y = 439 it reaches 3 + 269 * 13 / 200 = 20. The product must come first,
        // as the random factor divided by 200 is 0 in ints.
        const int r = 3 + (p.y - 170) * rng.uniform(2, 14) / 200;
        std::vector<cv::Point> rock;
        for (int k = 0; k < 7; ++k) {
            // Corners sit at even angles with uneven reach, flattened in height. The angles rise
            // steadily, so the outline goes once around p.
            const double a = k * 2 * std::numbers::pi / 7;
            const double reach = r * rng.uniform(0.6, 1.3);
            rock.emplace_back(p.x + int(reach * std::cos(a)), p.y + int(reach * 0.7 * std::sin(a)));
        }
        // The highest shade is 89, which keeps the brightest channel of the highlight at 249,
        // short of saturation.
        const int shade = rng.uniform(30, 90);
        cv::fillPoly(art, std::vector{rock}, cv::Scalar(shade, shade + 30, shade + 70), cv::LINE_AA);
        cv::ellipse(art, p - cv::Point(r / 3, r / 4), cv::Size(r / 3 + 1, r / 4 + 1), rng.uniform(0, 90), 0, 360,
                    cv::Scalar(shade + 80, shade + 120, shade + 160), cv::FILLED, cv::LINE_AA);
    }
    // Boulders in front and a far ridge, large enough to be seen from afar.
    std::vector<cv::Point> ridge{{0, 170}};
    // The outline starts and ends at y = 170, so the fill closes down to the horizon.
    for (int x = 0; x <= art.cols; x += 40) ridge.emplace_back(x, 120 + rng.uniform(-30, 30));
    ridge.emplace_back(art.cols, 170);
    cv::fillPoly(art, std::vector{ridge}, cv::Scalar(110, 130, 175), cv::LINE_AA);
    for (int i = 0; i < 9; ++i) {
        const cv::Point p(rng.uniform(20, art.cols - 20), rng.uniform(360, art.rows - 10));
        const int r = rng.uniform(18, 40);
        std::vector<cv::Point> rock;
        for (int k = 0; k < 9; ++k) {
            const double a = k * 2 * std::numbers::pi / 9;
            const double reach = r * rng.uniform(0.7, 1.2);
            rock.emplace_back(p.x + int(reach * std::cos(a)), p.y + int(reach * 0.6 * std::sin(a)));
        }
        const int shade = rng.uniform(20, 60);
        cv::fillPoly(art, std::vector{rock}, cv::Scalar(shade, shade + 20, shade + 50), cv::LINE_AA);
        cv::ellipse(art, p + cv::Point(-r / 3, -r / 5), cv::Size(r / 2, r / 4), rng.uniform(-20, 20), 0, 360,
                    cv::Scalar(shade + 110, shade + 150, shade + 190), cv::FILLED, cv::LINE_AA);
        cv::line(art, p + cv::Point(-r / 2, r / 5), p + cv::Point(r / 3, r / 8), cv::Scalar(shade / 2, shade / 2, shade), 2, cv::LINE_AA);
    }
    // The rover: body, deck, mast with its camera head, six wheels.
    std::vector<cv::Point> hills{{0, 170}};
    // These hills go over the ridge and look nearer: their tops lie between y = 125 and 169, the
    // ridge's between 90 and 149.
    for (int x = 0; x <= art.cols; x += 20) hills.emplace_back(x, 150 + rng.uniform(-25, 20));
    hills.emplace_back(art.cols, 170);
    cv::fillPoly(art, std::vector{hills}, cv::Scalar(60, 90, 150), cv::LINE_AA);
    // From here on the rover is painted in fixed coordinates over the finished landscape, hiding
    // the rocks it meets.
    ground(rng, cv::Size(220, 70), cv::Vec3b(120, 110, 90), cv::Vec3b(235, 225, 215)).copyTo(art(cv::Rect(150, 250, 220, 70)));
    cv::rectangle(art, cv::Rect(150, 250, 220, 70), cv::Scalar(40, 40, 40), 2);
    // The step is drawn anew on each pass, so the panel lines are unevenly spaced.
    for (int x = 160; x < 360; x += rng.uniform(12, 30))
        cv::line(art, cv::Point(x, 255), cv::Point(x + rng.uniform(-4, 5), 315), cv::Scalar(90, 90, 100), 1);
    cv::line(art, cv::Point(370, 290), cv::Point(430, 262), cv::Scalar(80, 80, 85), 5);
    cv::line(art, cv::Point(430, 262), cv::Point(455, 300), cv::Scalar(80, 80, 85), 4);
    cv::circle(art, cv::Point(455, 304), 7, cv::Scalar(30, 160, 220), cv::FILLED, cv::LINE_AA);
    cv::rectangle(art, cv::Rect(170, 225, 90, 25), cv::Scalar(60, 50, 40), cv::FILLED);
    cv::line(art, cv::Point(330, 250), cv::Point(330, 150), cv::Scalar(70, 70, 70), 6);
    cv::rectangle(art, cv::Rect(310, 130, 44, 24), cv::Scalar(230, 230, 230), cv::FILLED);
    cv::circle(art, cv::Point(322, 142), 6, cv::Scalar(30, 30, 30), cv::FILLED);
    cv::circle(art, cv::Point(342, 142), 6, cv::Scalar(30, 30, 30), cv::FILLED);
    for (int i = 0; i < 3; ++i) {
        const cv::Point wheel(175 + i * 85, 335);
        cv::circle(art, wheel, 26, cv::Scalar(35, 35, 35), cv::FILLED, cv::LINE_AA);
        cv::circle(art, wheel, 12, cv::Scalar(150, 150, 150), cv::FILLED, cv::LINE_AA);
        // The wheels get 5, 6 and 7 spokes, with each set turned a further 0.4 radians, so no two
        // look alike.
        for (int s = 0; s < 5 + i; ++s) {
            const double a = s * 2 * std::numbers::pi / (5 + i) + i * 0.4;
            cv::line(art, wheel, wheel + cv::Point(int(24 * std::cos(a)), int(24 * std::sin(a))), cv::Scalar(90, 90, 90), 2);
        }
    }
    return art;
}

cv::Mat car(cv::RNG& rng) {
    cv::Mat art(pictureArea.size(), CV_8UC3);
    ground(rng, art.size(), cv::Vec3b(150, 120, 90), cv::Vec3b(230, 200, 170)).copyTo(art);
    // Houses fill the width from left to right with gaps of 2 to 11 pixels. The last may run over
    // the right edge, where drawing is clipped. All stand on y = 300, the top of the road.
    for (int x = 0; x < art.cols;) {
        const int w = rng.uniform(40, 90), h = rng.uniform(90, 240);
        const cv::Rect building(x, 300 - h, w, h);
        cv::rectangle(art, building, cv::Scalar(rng.uniform(60, 160), rng.uniform(60, 140), rng.uniform(60, 120)), cv::FILLED);
        const int ww = rng.uniform(4, 11), wh = rng.uniform(5, 13), gap = rng.uniform(4, 9);
        // A window that starts at row 289 with height 12 reaches row 300, and the road painted
        // later covers the overrun. The inner bound leaves some wall to the right of the last
        // window.
        for (int wy = building.y + 8; wy < 290; wy += wh + gap)
            for (int wx = x + 5; wx < x + w - ww - 3; wx += ww + gap)
                cv::rectangle(art, cv::Rect(wx, wy, ww, wh),
                              cv::Scalar(rng.uniform(40, 120), rng.uniform(80, 230), rng.uniform(100, 250)), cv::FILLED);
        x += w + rng.uniform(2, 12);
    }
    // Trees before the houses.
    for (int t = 0; t < 5; ++t) {
        // The leaves are centred 40 to 84 pixels above the foot, so the crown begins where the
        // trunk ends.
        const cv::Point foot(30 + t * 110 + rng.uniform(-15, 15), 300);
        cv::line(art, foot, foot - cv::Point(0, 40), cv::Scalar(30, 60, 90), 6);
        for (int leaf = 0; leaf < 40; ++leaf)
            cv::circle(art, foot - cv::Point(rng.uniform(-22, 23), rng.uniform(40, 85)), rng.uniform(3, 9),
                       cv::Scalar(rng.uniform(20, 80), rng.uniform(100, 200), rng.uniform(20, 90)), cv::FILLED, cv::LINE_AA);
    }
    // The road comes after houses and trees, to cut both off at y = 300, and before the dashes,
    // skid marks and car that lie on it.
    ground(rng, cv::Size(art.cols, art.rows - 300), cv::Vec3b(40, 40, 40), cv::Vec3b(140, 140, 140))
        .copyTo(art(cv::Rect(0, 300, art.cols, art.rows - 300)));
    for (int x = 10; x < art.cols; x += 70) cv::rectangle(art, cv::Rect(x, 400, 40, 6), cv::Scalar(240, 240, 240), cv::FILLED);
    // The car: body, roof, windows, lights, wheels.
    const std::vector<cv::Point> body{{90, 370}, {100, 320}, {190, 310}, {240, 260}, {360, 255},
                                      {420, 305}, {480, 315}, {490, 370}};
    // Skid marks, then the car's body in a mottled paint.
    for (int m = 0; m < 2; ++m) {
        std::vector<cv::Point> skid;
        for (int x = 0; x < 130; x += 10) skid.emplace_back(x, 385 + m * 22 + int(10 * std::sin(x * 0.05 + m)));
        cv::polylines(art, skid, false, cv::Scalar(25, 25, 25), 7, cv::LINE_AA);
    }
    // The paint covers the whole picture and the mask picks the body out of it. copyTo takes each
    // pixel whose mask is not 0, so the smoothed edge is copied at full strength; the outline
    // drawn later covers that hard edge.
    cv::Mat paint = ground(rng, art.size(), cv::Vec3b(20, 20, 150), cv::Vec3b(110, 110, 250));
    cv::Mat bodyMask = cv::Mat::zeros(art.size(), CV_8U);
    cv::fillPoly(bodyMask, std::vector{body}, 255, cv::LINE_AA);
    paint.copyTo(art, bodyMask);
    cv::line(art, cv::Point(200, 335), cv::Point(440, 330), cv::Scalar(20, 20, 90), 2, cv::LINE_AA);
    cv::line(art, cv::Point(305, 312), cv::Point(305, 368), cv::Scalar(20, 20, 90), 2, cv::LINE_AA);
    cv::rectangle(art, cv::Rect(275, 340, 18, 5), cv::Scalar(200, 200, 200), cv::FILLED);
    cv::rectangle(art, cv::Rect(355, 338, 18, 5), cv::Scalar(200, 200, 200), cv::FILLED);
    cv::polylines(art, std::vector{body}, true, cv::Scalar(20, 20, 80), 2, cv::LINE_AA);
    const std::vector<cv::Point> glass{{250, 270}, {300, 268}, {300, 308}, {215, 310}};
    const std::vector<cv::Point> glass2{{312, 267}, {355, 266}, {400, 306}, {312, 308}};
    cv::fillPoly(art, std::vector{glass, glass2}, cv::Scalar(230, 200, 160), cv::LINE_AA);
    cv::rectangle(art, cv::Rect(470, 325, 16, 12), cv::Scalar(150, 240, 255), cv::FILLED);
    cv::rectangle(art, cv::Rect(92, 328, 12, 12), cv::Scalar(30, 30, 230), cv::FILLED);
    for (int x : {170, 410}) {
        cv::circle(art, cv::Point(x, 372), 34, cv::Scalar(25, 25, 25), cv::FILLED, cv::LINE_AA);
        cv::circle(art, cv::Point(x, 372), 17, cv::Scalar(190, 190, 190), cv::FILLED, cv::LINE_AA);
        // The wheels differ in their spokes, 5 and 7, and in their starting angle, 1.7 and 4.1
        // radians.
        const int spokes = x < 300 ? 5 : 7;
        for (int s = 0; s < spokes; ++s) {
            const double a = s * 2 * std::numbers::pi / spokes + x * 0.01;
            cv::line(art, cv::Point(x, 372), cv::Point(x + int(16 * std::cos(a)), 372 + int(16 * std::sin(a))),
                     cv::Scalar(80, 80, 80), 3, cv::LINE_AA);
        }
    }
    return art;
}

// One row of the book. name is the key that drawBookPage compares. draw has to return a BGR
// picture of pictureArea's size and take its random values from the generator it is given, or the
// page would not repeat.
struct BookPage {
    const char* name;
    const char* title;
    std::function<cv::Mat(cv::RNG&)> draw;
    const char* words;
};

// A row's position counts as well as its content: drawBookPage derives the seed and page number
// from it, and drawOtherPage picks a row by remainder. A row put in the middle changes the pages
// after it, and a new row count shifts the subjects drawOtherPage chooses.
const std::vector<BookPage>& book() {
    static const std::vector<BookPage> pages{
        {"SolarSystem", "The Solar System", solarSystem,
         "Eight planets circle the Sun on paths that are nearly round. The inner four are rocky and small; "
         "the outer four are giants of gas and ice. Hold the page up and watch them turn."},
        {"Earth", "Our Earth", earth,
         "Oceans cover most of our planet, and clouds drift over land and sea. Earth turns once a day "
         "and goes around the Sun once a year, with the Moon at its side."},
        {"Mars", "Mars, the Red Planet", mars,
         "Dust rich in iron gives Mars its colour. Old craters, dry valleys and caps of ice at the poles "
         "tell of a world that once had water on its face."},
        {"Jupiter", "Jupiter, the Giant", jupiter,
         "Jupiter is wider than all the other planets put together. Its bands are clouds driven by fierce "
         "winds, and its great red spot is a storm older than any map."},
        {"Europa", "Europa, the Ice Moon", europa,
         "Under a shell of cracked ice this moon of Jupiter may hide a deep salty ocean. The dark lines are "
         "places where the ice has split and frozen again."},
        {"Probe", "The Rover", probe,
         "Six wheels carry the rover over rocks and sand. Its mast holds the cameras; its arm drills into "
         "stones, and a laser tells what they are made of."},
        {"Car", "The City Car", car,
         "Drive the little car through town: steer with the wheel, speed up and brake, and mind the skid "
         "marks it leaves behind on the road."},
    };
    return pages;
}

// Greedy word wrap: words join the line while the measured width fits, otherwise the line is
// printed and the word starts the next. at is the baseline of the first line. A word wider than
// width is not split and runs past the margin.
void paragraph(cv::Mat& page, const std::string& text, cv::Point at, int width) {
    std::string line, word;
    int y = at.y;
    auto flush = [&] {
        cv::putText(page, line, cv::Point(at.x, y), cv::FONT_HERSHEY_DUPLEX, 0.62, cv::Scalar(30, 30, 30), 1, cv::LINE_AA);
        y += 30;
        line.clear();
    };
    // Running one step past the last character treats the end like a space, so the last word is
    // taken too.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ' ') {
            word += text[i];
            continue;
        }
        const std::string candidate = line.empty() ? word : line + " " + word;
        int base = 0;
        if (cv::getTextSize(candidate, cv::FONT_HERSHEY_DUPLEX, 0.62, 1, &base).width > width) flush();
        // Joined again instead of reusing candidate, because flush may have emptied line.
        line = line.empty() ? word : line + " " + word;
        word.clear();
    }
    if (!line.empty()) flush();
}

cv::Mat compose(const std::string& title, const cv::Mat& picture, const std::string& text, int number, cv::RNG& rng) {
    cv::Mat page(pageSize, CV_8UC3, cv::Scalar(244, 248, 250));
    // Paper grain, faint, so empty margins are not perfectly flat.
    cv::Mat grain(pageSize, CV_8UC3);
    // About half of the samples are negative and are stored as 0 in 8 bits, so subtracting the
    // grain can only darken the paper, by a few levels.
    rng.fill(grain, cv::RNG::NORMAL, 0, 3);
    page -= grain;
    cv::rectangle(page, cv::Rect(18, 18, pageSize.width - 36, pageSize.height - 36), cv::Scalar(70, 60, 50), 2);
    int base = 0;
    const cv::Size titleSize = cv::getTextSize(title, cv::FONT_HERSHEY_TRIPLEX, 1.3, 2, &base);
    cv::putText(page, title, cv::Point((pageSize.width - titleSize.width) / 2, 80), cv::FONT_HERSHEY_TRIPLEX, 1.3,
                cv::Scalar(60, 40, 20), 2, cv::LINE_AA);
    picture.copyTo(page(pictureArea));
    cv::rectangle(page, pictureArea, cv::Scalar(40, 40, 40), 2);
    paragraph(page, text, cv::Point(44, 590), pageSize.width - 88);
    // Three close-ups of the picture along the foot of the page, so that the
    // lower part holds detail too.
    for (int i = 0; i < 3; ++i) {
        // The insets start at x = 44, 220 and 396 and end at 556, which matches the margins of the
        // text. They are 4/3 the size of the 120 x 72 source both ways, so nothing is distorted.
        const cv::Rect inset(44 + i * 176, 704, 160, 96);
        // The most detailed of a few places.
        cv::Rect source;
        // Lower than any standard deviation, so the first place tried is accepted and source does
        // not stay empty.
        double detail = -1;
        for (int t = 0; t < 8; ++t) {
            const cv::Rect place(rng.uniform(0, picture.cols - 120), rng.uniform(0, picture.rows - 72), 120, 72);
            cv::Mat edges;
            // The Laplacian responds to edges and fine texture, and its spread tells how much of
            // them a place holds; an even patch scores near 0. Only the first channel, blue, is
            // compared.
            cv::Laplacian(picture(place), edges, CV_32F);
            cv::Scalar mean, deviation;
            cv::meanStdDev(edges, mean, deviation);
            if (deviation[0] > detail) detail = deviation[0], source = place;
        }
        cv::Mat zoomed;
        cv::resize(picture(source), zoomed, inset.size(), 0, 0, cv::INTER_CUBIC);
        if (i == 1) cv::flip(zoomed, zoomed, 1);
        zoomed.copyTo(page(inset));
        cv::rectangle(page, inset, cv::Scalar(40, 40, 40), 2);
        cv::putText(page, "Fig. " + std::to_string(number) + "." + std::to_string(i + 1),
                    cv::Point(inset.x + 4, inset.y + inset.height + 18), cv::FONT_HERSHEY_PLAIN, 1.0,
                    cv::Scalar(50, 50, 50), 1, cv::LINE_AA);
    }
    cv::putText(page, std::to_string(number), cv::Point(pageSize.width - 60, pageSize.height - 28),
                cv::FONT_HERSHEY_DUPLEX, 0.6, cv::Scalar(60, 60, 60), 1, cv::LINE_AA);
    return page;
}

}  // namespace

// The list is built on the first call and then shared, so the returned reference stays valid
// between calls.
const std::vector<std::string>& bookPages() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const BookPage& page : book()) out.push_back(page.name);
        return out;
    }();
    return names;
}

cv::Mat drawBookPage(const std::string& name) {
    for (size_t i = 0; i < book().size(); ++i) {
        const BookPage& page = book()[i];
        if (page.name != name) continue;
        // A fresh generator per page, seeded by position, keeps a page independent of which others
        // were drawn before. Index 2 gives 0x600d + 15838.
        cv::RNG rng(0x600d + i * 7919);
        // The picture is an argument, so it is finished before compose draws its grain and
        // close-ups from the same rng. Page numbers run 4, 6, 8 and so on.
        return compose(page.title, page.draw(rng), page.words, int(i) * 2 + 4, rng);
    }
    return {};
}

cv::Mat drawOtherPage(int seed) {
    // The seed sets both the random values and, by remainder, the subject: with seven rows, seed 9
    // picks index 2.
    cv::RNG rng(0xb00c + uint64_t(seed) * 104729);
    // Another book's page: one of the same kinds of subject, drawn anew.
    const BookPage& kind = book()[size_t(seed) % book().size()];
    static const char* syllables[] = {"ka", "lo", "mi", "ren", "tus", "va", "dor", "en", "sil", "qua", "po", "ther"};
    std::string words;
    for (int w = 0; w < 40; ++w) {
        if (w) words += ' ';
        // Words have 1 to 3 syllables. The bound of 12 must match the length of the syllable
        // array.
        for (int k = rng.uniform(1, 4); k > 0; --k) words += syllables[rng.uniform(0, 12)];
    }
    return compose(std::string("Chapter ") + std::to_string(seed + 1), kind.draw(rng), words, seed + 1, rng);
}

cv::Mat drawBackground(cv::Size size, int seed) {
    cv::RNG rng(0x7ab1e + uint64_t(seed) * 31337);
    // Wood grain: stretched noise with rings.
    cv::Mat field = noise(cv::Size(size.width, size.height), rng, 3, 5);
    cv::Mat out(size, CV_8UC3);
    // The remainders vary the dark tone with the seed: 0 gives (30, 60, 100), 35 gives (35, 95,
    // 100).
    const cv::Vec3b dark(30 + seed % 30, 60 + seed % 40, 100), light(90, 140, 190);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const float f = field.at<float>(y, x);
            // Between 0 and 1 the noise takes the sine through about six cycles, which draws rings
            // along its contours. The small term in x lets them drift across the table.
            out.at<cv::Vec3b>(y, x) = mix(dark, light, 0.5f + 0.5f * std::sin(f * 40 + x * 0.01f));
        }
    // Clutter: pens, coins, notes, a mug.
    for (int i = 0; i < 14; ++i) {
        const cv::Point p(rng.uniform(0, size.width), rng.uniform(0, size.height));
        const cv::Scalar colour(rng.uniform(0, 256), rng.uniform(0, 256), rng.uniform(0, 256));
        // The kinds use different numbers of random values, so a change in one case alters the
        // items after it.
        switch (rng.uniform(0, 4)) {
            case 0:
                cv::line(out, p, p + cv::Point(rng.uniform(-120, 120), rng.uniform(-120, 120)), colour, rng.uniform(3, 9), cv::LINE_AA);
                break;
            case 1:
                cv::circle(out, p, rng.uniform(8, 30), colour, cv::FILLED, cv::LINE_AA);
                break;
            case 2: {
                const cv::RotatedRect note(p, cv::Size2f(float(rng.uniform(40, 110)), float(rng.uniform(40, 110))), float(rng.uniform(0, 90)));
                cv::Point2f c[4];
                note.points(c);
                std::vector<cv::Point> poly(c, c + 4);
                // Half of the mix is a fixed cream, so no note gets darker than about (85, 115,
                // 125) and the dark lettering stays readable.
                cv::fillConvexPoly(out, poly, cv::Scalar(170, 230, 250) * 0.5 + colour * 0.5, cv::LINE_AA);
                for (int l = 0; l < 4; ++l)
                    cv::putText(out, "note " + std::to_string(rng.uniform(10, 99)), p + cv::Point(-25, -20 + l * 14),
                                cv::FONT_HERSHEY_PLAIN, 0.9, cv::Scalar(40, 40, 40), 1, cv::LINE_AA);
                break;
            }
            default:
                cv::ellipse(out, p, cv::Size(rng.uniform(20, 50), rng.uniform(20, 50)), 0, 0, 360, colour, 4, cv::LINE_AA);
        }
    }
    return out;
}

}  // namespace bookar::camclip
