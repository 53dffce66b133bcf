#!/usr/bin/python3
"""Draws the solar system's textures into content/resources/Textures/Solar/.

Every body is made procedurally from noise sampled on the sphere (so the
maps wrap without a seam and the poles do not pinch): equirectangular maps,
west at the left, north at the top, 1024x512 for the Sun, the planets and
Europa (which has a page of its own), 512x256 for the other moons. Each is
drawn to look like its body: the Earth's real continents and countries (from
Natural Earth, read with R from r-cran-rnaturalearthdata), oceans and modest
ice caps, rusty Mars, banded Jupiter with its red spot, icy cracked Europa,
cratered grey moons and so on. Also drawn: the Earth's cloud layer, the
three ring bands (u across the band, inner edge to outer), the orbit
rings (a disc with a circle at each planet's orbit) and a star field for
a backdrop.

Pictures are stored as 256-colour PNGs to keep the content small. Needs
python3-numpy, python3-pil, r-base-core and r-cran-rnaturalearthdata (all in
scripts/art-packages.txt). The output is the same every time.
"""
import subprocess
from pathlib import Path

import numpy as np
from PIL import Image, ImageDraw

OUT = Path(__file__).resolve().parent.parent / "content" / "resources" / "Textures" / "Solar"
LARGE, SMALL = (1024, 512), (512, 256)
# The countries of the world at 1:50 million, from Natural Earth (public
# domain) as Debian's r-cran-rnaturalearthdata ships it: each ring of each
# country as a line, "1" for a hole (a lake) or "0", then longitude and
# latitude pairs.
COUNTRY_RINGS = """
suppressMessages(library(sp))
data("countries50", package = "rnaturalearthdata")
for (country in countries50@polygons) for (ring in country@Polygons)
    cat(as.integer(ring@hole), format(t(ring@coords), digits = 7), "\n")
"""
# The planets' orbit radii in the solar system scene's sun group, and the
# radius the orbit-ring disc covers (the plane mesh, scaled to 2 x 400).
ORBITS = [60, 85, 110, 140, 200, 260, 320, 380]
DISC_RADIUS = 400


def sphere(size):
    """Unit vectors of each texel's centre (h, w, 3), with latitude and longitude in radians."""
    w, h = size
    lon = (np.arange(w) + 0.5) / w * 2 * np.pi - np.pi
    lat = np.pi / 2 - (np.arange(h) + 0.5) / h * np.pi
    lon, lat = np.meshgrid(lon, lat)
    points = np.stack([np.cos(lat) * np.cos(lon), np.sin(lat), np.cos(lat) * np.sin(lon)], axis=-1)
    return points, lat, lon


def hashed(ix, iy, iz, seed):
    n = (ix * 73856093) ^ (iy * 19349663) ^ (iz * 83492791) ^ (seed * 2654435761)
    n &= 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return (n ^ (n >> 16)) / 4294967296.0


def value_noise(p, seed):
    """Smooth noise in [0, 1] at the points p (..., 3)."""
    cell = np.floor(p).astype(np.int64)
    f = p - cell
    f = f * f * (3 - 2 * f)
    x, y, z = cell[..., 0], cell[..., 1], cell[..., 2]
    fx, fy, fz = f[..., 0], f[..., 1], f[..., 2]

    def corner(dx, dy, dz):
        return hashed(x + dx, y + dy, z + dz, seed)

    def lerp(a, b, t):
        return a + (b - a) * t

    return lerp(lerp(lerp(corner(0, 0, 0), corner(1, 0, 0), fx), lerp(corner(0, 1, 0), corner(1, 1, 0), fx), fy),
                lerp(lerp(corner(0, 0, 1), corner(1, 0, 1), fx), lerp(corner(0, 1, 1), corner(1, 1, 1), fx), fy), fz)


def fbm(p, seed, frequency=2.0, octaves=6, gain=0.5):
    """Fractal noise in about [-1, 1]."""
    total, amplitude, weight = 0.0, 1.0, 0.0
    for octave in range(octaves):
        total = total + amplitude * (value_noise(p * frequency + octave * 17.3, seed + octave) * 2 - 1)
        weight += amplitude
        amplitude *= gain
        frequency *= 2.0
    return total / weight


def mix(a, b, t):
    t = np.clip(t, 0, 1)[..., None]
    return np.asarray(a, float) * (1 - t) + np.asarray(b, float) * t


def smooth(edge0, edge1, x):
    t = np.clip((x - edge0) / (edge1 - edge0), 0, 1)
    return t * t * (3 - 2 * t)


def craters(p, seed, count, smallest, largest):
    """A relief in about [-1, 1]: bowls with raised rims at random places."""
    rng = np.random.default_rng(seed)
    relief = np.zeros(p.shape[:-1])
    centres = rng.normal(size=(count, 3))
    centres /= np.linalg.norm(centres, axis=1, keepdims=True)
    radii = np.exp(rng.uniform(np.log(smallest), np.log(largest), count))
    for centre, radius in zip(centres, radii):
        d = np.arccos(np.clip(p @ centre, -1, 1)) / radius
        near = d < 1.6
        if not near.any():
            continue
        dn = d[near]
        relief[near] += np.where(dn < 1, -(1 - dn ** 2) * 0.8, 0) + np.exp(-((dn - 1) / 0.18) ** 2) * 0.6
    return np.clip(relief, -1, 1)


def save(name, rgb, alpha=None):
    pixels = np.clip(rgb, 0, 255).astype(np.uint8)
    if alpha is not None:
        pixels = np.dstack([pixels, np.clip(alpha, 0, 255).astype(np.uint8)])
    picture = Image.fromarray(pixels, "RGBA" if alpha is not None else "RGB")
    # Median cut for opaque maps, an octree where there is alpha (the only
    # ways Pillow quantizes each that keep every texel near its colour).
    method = Image.Quantize.FASTOCTREE if alpha is not None else Image.Quantize.MEDIANCUT
    picture = picture.quantize(colors=256, method=method, dither=Image.Dither.NONE)
    OUT.mkdir(parents=True, exist_ok=True)
    picture.save(OUT / (name + ".png"), optimize=True)


def rocky(size, seed, dark, light, crater_count, maria=None):
    """A grey or tinted cratered body; `maria` darkens broad lowlands."""
    p, _, _ = sphere(size)
    ground = fbm(p, seed, 3, 6)
    relief = craters(p, seed + 1, crater_count, 0.02, 0.25)
    t = 0.5 + 0.35 * ground + 0.3 * relief
    if maria is not None:
        lows = smooth(0.05, 0.25, fbm(p, seed + 2, 1.5, 4))
        t = t - maria * lows
    return mix(dark, light, t)


def sun():
    p, _, _ = sphere(LARGE)
    cells = fbm(p, 11, 24, 3)
    glow = fbm(p, 12, 3, 4)
    t = 0.55 + 0.3 * cells + 0.25 * glow
    return mix((235, 110, 20), (255, 225, 120), t)


def country_maps(size, detail=4):
    """The land (1 on land, 0 at sea) and the borders (1 on a border or coast), at texel size."""
    out = subprocess.run(["Rscript", "-e", COUNTRY_RINGS], check=True, capture_output=True, text=True).stdout
    w, h = size[0] * detail, size[1] * detail
    land, borders = Image.new("L", (w, h), 0), Image.new("L", (w, h), 0)
    holes = []
    for line in out.splitlines():
        values = line.split()
        if len(values) < 7:
            continue
        lonlat = np.array(values[1:], float).reshape(-1, 2)
        points = [((lon + 180) / 360 * w, (90 - lat) / 180 * h) for lon, lat in lonlat]
        if values[0] == "1":
            holes.append(points)
        else:
            ImageDraw.Draw(land).polygon(points, fill=255)
            ImageDraw.Draw(borders).line(points + points[:1], fill=255, width=detail)
    for points in holes:
        ImageDraw.Draw(land).polygon(points, fill=0)

    def texels(picture):
        return np.asarray(picture.resize(size, Image.BOX), float) / 255

    return texels(land), texels(borders)


def earth():
    """The real continents and countries, their borders faint, with oceans, deserts, forests and modest ice."""
    p, lat, lon = sphere(LARGE)
    land, borders = country_maps(LARGE)
    latitude = np.abs(np.degrees(lat))
    relief = fbm(p, 3, 3, 7)
    shelf = smooth(0.0, 0.6, fbm(p, 9, 2, 5) * 0.5 + 0.5) * 0.5
    ocean = mix((8, 30, 90), (30, 95, 160), shelf)
    dry = smooth(0.45, 0.8, 0.8 * (1 - np.abs(latitude - 24) / 14) + 0.7 * fbm(p, 4, 2.5, 5))
    green = mix((40, 95, 35), (95, 125, 50), fbm(p, 5, 6, 4) + 0.5)
    green = mix(green, (110, 115, 80), smooth(50, 68, latitude))  # tundra and taiga
    desert = mix((185, 150, 95), (215, 185, 130), fbm(p, 6, 8, 3) + 0.5)
    ground = mix(green, desert, dry)
    ground = mix(ground, (120, 100, 80), smooth(0.35, 0.7, relief))  # mountains
    ground = mix(ground, ground * 0.55, borders * 0.6)  # the borders, faint, so each country shows
    rgb = mix(ocean, ground, land)
    # Modest ice: the land of the far north and south, and a thin polar sea ice, a soft blue-white.
    ice = np.maximum(smooth(62, 70, latitude + 6 * fbm(p, 7, 5, 4)) * land,
                     smooth(78, 86, latitude + 4 * fbm(p, 8, 6, 4)) * 0.8)
    return mix(rgb, (200, 210, 222), ice * (0.75 + 0.15 * fbm(p, 10, 12, 3)))


def earth_clouds():
    p, lat, _ = sphere(LARGE)
    swirl = fbm(p + 0.4 * fbm(p, 21, 2, 3)[..., None], 22, 3, 6)
    alpha = smooth(0.05, 0.45, swirl) * 220
    return np.full(p.shape, 255.0), alpha


def mars():
    p, lat, _ = sphere(LARGE)
    ground = fbm(p, 31, 2.2, 7)
    rgb = mix((120, 55, 30), (205, 110, 60), 0.5 + ground)
    rgb = mix(rgb, (95, 50, 35), 0.7 * smooth(0.1, 0.4, fbm(p, 32, 1.5, 5)))  # dark plains
    rgb = mix(rgb, rgb * 0.75, smooth(0.0, 0.8, craters(p, 33, 120, 0.01, 0.08) * -1))
    cap = smooth(80, 85, np.abs(np.degrees(lat)) + 3 * fbm(p, 34, 6, 3))
    return mix(rgb, (235, 230, 225), cap)


def banded(size, seed, palette, bands, turbulence, contrast=1.0):
    """A gas giant: colours by latitude, stirred by noise."""
    p, lat, _ = sphere(size)
    stir = fbm(p * np.array([1, 3, 1]), seed, 2.5, 6)
    x = np.sin(lat * bands + turbulence * stir) * 0.5 + 0.5
    x = np.clip(0.5 + (x - 0.5) * contrast + 0.08 * fbm(p, seed + 1, 10, 3), 0, 1)
    stops = np.linspace(0, 1, len(palette))
    rgb = np.stack([np.interp(x, stops, [c[i] for c in palette]) for i in range(3)], axis=-1)
    return rgb, p, lat


def jupiter():
    rgb, p, lat = banded(LARGE, 41, [(150, 100, 70), (200, 160, 120), (235, 222, 200), (215, 185, 150),
                                     (240, 230, 215)], 11, 1.1)
    # The great red spot, an oval in the southern tropics.
    _, _, lon = sphere(LARGE)
    d = ((np.degrees(lon) - 40) / 13) ** 2 + ((np.degrees(lat) + 22) / 6.5) ** 2
    return mix(rgb, (190, 95, 65), smooth(1.1, 0.3, d + 0.3 * fbm(p, 42, 8, 3)))


def europa():
    p, _, _ = sphere(LARGE)
    ice = mix((215, 205, 190), (245, 240, 230), 0.5 + 0.6 * fbm(p, 51, 3, 5))
    ice = mix(ice, (190, 150, 115), smooth(0.15, 0.45, fbm(p, 52, 1.5, 4)) * 0.5)  # stained regions
    rgb = ice
    # Cracks: the thin lines where a noise field crosses zero, at a few scales.
    for seed, frequency, width, strength in ((53, 1.2, 0.012, 0.9), (54, 2.5, 0.008, 0.8), (55, 5, 0.006, 0.6)):
        field = fbm(p, seed, frequency, 4)
        line = smooth(width, 0, np.abs(field)) * strength
        rgb = mix(rgb, (140, 80, 55), line)
    return rgb


def io():
    p, _, _ = sphere(SMALL)
    rgb = mix((200, 170, 60), (240, 225, 120), 0.5 + fbm(p, 61, 3, 5))
    rgb = mix(rgb, (190, 110, 40), smooth(0.2, 0.45, fbm(p, 62, 2, 4)))
    spots = smooth(0.72, 0.9, value_noise(p * 14, 63))
    return mix(rgb, (90, 55, 30), spots)


def icy(size, seed, dark, light, crater_count):
    p, _, _ = sphere(size)
    relief = craters(p, seed, crater_count, 0.02, 0.15)
    return mix(dark, light, 0.6 + 0.3 * fbm(p, seed + 1, 3, 5) + 0.25 * relief)


def hazy(size, seed, colour, light):
    p, lat, _ = sphere(size)
    return mix(colour, light, 0.5 + 0.25 * fbm(p, seed, 1.5, 4) + 0.15 * np.sin(lat * 6))


def neptune():
    rgb, p, lat = banded(LARGE, 81, [(30, 60, 160), (50, 90, 200), (70, 120, 220), (45, 80, 190)], 8, 0.8, 0.7)
    _, _, lon = sphere(LARGE)
    d = ((np.degrees(lon) + 60) / 12) ** 2 + ((np.degrees(lat) + 20) / 6) ** 2
    return mix(rgb, (20, 35, 100), smooth(1.0, 0.4, d))


def ring_band(width, profile):
    """A ring texture 4 texels round: `profile(u)` gives (rgb, alpha) across the band."""
    u = (np.arange(width) + 0.5) / width
    rgb, alpha = profile(u)
    return np.repeat(rgb[None], 4, axis=0), np.repeat(alpha[None], 4, axis=0)


def saturn_rings(u):
    grain = value_noise(np.stack([u * 180, np.zeros_like(u), np.zeros_like(u)], -1), 91)
    alpha = 0.35 + 0.5 * smooth(0.1, 0.3, u) + 0.2 * grain
    alpha *= np.where((u > 0.62) & (u < 0.68), 0.08, 1)  # the Cassini division
    alpha *= smooth(0.0, 0.05, u) * smooth(1.0, 0.95, u)
    rgb = mix((175, 155, 125), (230, 215, 185), grain * 0.6 + 0.4 * u)
    return rgb, alpha * 255


def thin_rings(centres, colour, strength):
    def profile(u):
        alpha = sum(np.exp(-((u - c) / 0.012) ** 2) for c in centres) * strength
        return np.tile(np.asarray(colour, float), (len(u), 1)), np.clip(alpha, 0, 1) * 255
    return profile


def orbit_rings(size=1024):
    """White circles at the planets' orbits on a clear disc."""
    c = (np.arange(size) + 0.5) / size * 2 - 1
    x, y = np.meshgrid(c, c)
    r = np.hypot(x, y) * DISC_RADIUS
    texel = 2 * DISC_RADIUS / size
    alpha = np.zeros_like(r)
    for orbit in ORBITS:
        alpha = np.maximum(alpha, np.clip(1.6 - np.abs(r - orbit) / texel, 0, 1))
    return np.full(r.shape + (3,), 255.0), alpha * 255


def star_field(size=(1024, 576), count=1400):
    """A night sky: stars of many brightnesses, white, warm and blue, over a dark haze."""
    w, h = size
    rng = np.random.default_rng(101)
    y, x = np.mgrid[0:h, 0:w].astype(float)
    p = np.stack([x / w * 3, y / w * 3, np.zeros_like(x)], -1)
    haze = smooth(0.0, 0.7, fbm(p, 102, 1, 6))
    rgb = mix((6, 8, 22), (40, 30, 75), haze * 0.8)
    for sx, sy, brightness, radius, warmth in zip(rng.uniform(0, w, count), rng.uniform(0, h, count),
                                                   rng.uniform(0, 1, count) ** 3, rng.uniform(0.7, 1.6, count),
                                                   rng.uniform(-1, 1, count)):
        x0, x1, y0, y1 = int(max(sx - 6, 0)), int(min(sx + 7, w)), int(max(sy - 6, 0)), int(min(sy + 7, h))
        glow = np.exp(-((x[y0:y1, x0:x1] - sx) ** 2 + (y[y0:y1, x0:x1] - sy) ** 2) / (2 * radius ** 2))
        colour = (255, 236, 215) if warmth > 0.3 else (205, 220, 255) if warmth < -0.3 else (250, 250, 250)
        rgb[y0:y1, x0:x1] = mix(rgb[y0:y1, x0:x1], colour, glow * (0.35 + 0.65 * brightness))
    return rgb


def main():
    save("sun", sun())
    save("mercury", rocky(LARGE, 21, (70, 65, 60), (175, 168, 158), 260))
    save("venus", hazy(LARGE, 22, (200, 160, 100), (240, 215, 160)))
    save("earth", earth())
    save("earthClouds", *earth_clouds())
    save("moon", rocky(SMALL, 25, (70, 70, 72), (190, 188, 182), 140, maria=0.35))
    save("mars", mars())
    save("phobos", rocky(SMALL, 35, (55, 48, 42), (130, 115, 100), 60))
    save("deimos", rocky(SMALL, 36, (75, 66, 58), (150, 135, 118), 40))
    save("jupiter", jupiter())
    save("io", io())
    save("europa", europa())
    save("ganymede", rocky(SMALL, 64, (85, 78, 70), (185, 175, 160), 90, maria=0.2))
    save("callisto", rocky(SMALL, 65, (45, 38, 32), (140, 125, 105), 220))
    save("saturn", banded(LARGE, 71, [(190, 160, 110), (225, 200, 150), (240, 225, 185), (210, 180, 130)], 9, 0.6,
                          0.8)[0])
    save("enceladus", icy(SMALL, 72, (200, 210, 215), (250, 252, 255), 50))
    save("titan", hazy(SMALL, 73, (190, 120, 50), (225, 165, 80)))
    save("uranus", banded(LARGE, 74, [(150, 210, 220), (170, 225, 230), (185, 232, 236)], 6, 0.4, 0.5)[0])
    save("miranda", icy(SMALL, 75, (110, 110, 112), (200, 200, 205), 70))
    save("ariel", icy(SMALL, 76, (120, 118, 115), (215, 212, 208), 80))
    save("umbriel", rocky(SMALL, 77, (40, 40, 42), (110, 108, 105), 120))
    save("titania", rocky(SMALL, 78, (90, 85, 82), (185, 178, 170), 110))
    save("oberon", rocky(SMALL, 79, (80, 70, 65), (170, 155, 140), 130))
    save("neptune", neptune())
    save("triton", icy(SMALL, 82, (175, 150, 140), (235, 220, 212), 40))
    save("saturnRings", *ring_band(512, saturn_rings))
    save("jupiterRings", *ring_band(256, thin_rings([0.55, 0.8], (190, 170, 150), 0.35)))
    save("uranusRings", *ring_band(256, thin_rings([0.3, 0.45, 0.6, 0.72, 0.9], (200, 210, 215), 0.8)))
    save("orbitRings", *orbit_rings())
    save("starField", star_field())


if __name__ == "__main__":
    main()
