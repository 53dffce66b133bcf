// Particle systems: emission by rate into a pool with a cap, its storage, lifetimes,
// flight at the start speed, emission switched off and clearing.
#include <glm/geometric.hpp>

#include "platform/core/game_object.h"
#include "platform/particles/particle_system.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

class ParticlesTest : public EngineTest {
protected:
    ParticleSystem& load(const std::string& fields) {
        writeScene("scene", R"([{"name": "Burst", "transform": {"position": [1, 2, 3]},
            "components": [{"type": "ParticleSystem", "fields": )" + fields + "}]}]");
        start();
        EXPECT_TRUE(engine->scenes.load("scene"));
        frames(1);  // opens the scene, and already emits
        return *engine->find("Burst")->getComponent<ParticleSystem>();
    }
};

// Frames last 0.02 s; `frames` counts them all, the one that opens the scene too.
TEST_F(ParticlesTest, TheLiveCountFollowsRateLifetimeAndThePoolSize) {
    struct Case {
        const char* name;
        const char* fields;
        int frames;
        size_t live;
    };
    const Case cases[] = {
        {"one a frame", R"({"emissionRate": 50, "startLifetime": 10})", 10, 10},
        {"fractions add up", R"({"emissionRate": 12.5, "startLifetime": 10})", 40, 10},
        // Ages 0, 0.02 … 0.5 live on.
        {"old ones die: a steady state", R"({"emissionRate": 50, "startLifetime": 0.51})", 100, 26},
        {"the pool caps the count", R"({"emissionRate": 500, "startLifetime": 10, "maxParticles": 30})", 20, 30},
        {"no pool, no particles", R"({"emissionRate": 500, "maxParticles": 0})", 5, 0},
        {"emission off", R"({"emissionRate": 500, "emissionEnabled": false})", 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem& burst = load(c.fields);
        frames(c.frames - 1);
        EXPECT_EQ(burst.particleCount(), c.live);
        EXPECT_EQ(burst.particles().size(), c.live);
        engine.reset();
    }
}

TEST_F(ParticlesTest, ParticlesFlyFromTheObjectAtTheStartSpeedWithTheStartSizeAndColour) {
    ParticleSystem& burst =
        load(R"({"emissionRate": 50, "startSpeed": 3, "startSize": 0.25, "startColor": [1, 0.5, 0, 1]})");
    frames(10);
    ASSERT_EQ(burst.particleCount(), 11u);
    bool someApart = false;
    for (const Particle& p : burst.particles()) {
        // Emitted at the end of its first frame, then moved on in each later one.
        EXPECT_NEAR(glm::distance(p.position, Vec3(1, 2, 3)), 3 * p.age, 1e-4);
        EXPECT_NEAR(glm::length(p.velocity), 3, 1e-4);
        EXPECT_EQ(p.size, 0.25f);
        EXPECT_EQ(p.color, (Color{1, 0.5f, 0, 1}));
        someApart |= glm::distance(p.velocity, burst.particles()[0].velocity) > 0.1f;
    }
    EXPECT_TRUE(someApart) << "every particle flies the same way";
}

TEST_F(ParticlesTest, SwitchingEmissionOffLetsTheLiveOnesDieAndClearRemovesThemAtOnce) {
    ParticleSystem& burst = load(R"({"emissionRate": 50, "startLifetime": 1})");
    frames(19);
    burst.setEmission(false);
    frames(1);
    EXPECT_EQ(burst.particleCount(), 20u);
    frames(45);
    EXPECT_GT(burst.particleCount(), 0u);
    frames(6);
    EXPECT_EQ(burst.particleCount(), 0u);
    burst.setEmission(true);
    frames(20);
    EXPECT_EQ(burst.particleCount(), 20u);
    burst.clear();
    EXPECT_EQ(burst.particleCount(), 0u);
    frames(1);
    EXPECT_EQ(burst.particleCount(), 1u);  // still emitting
}

// The places a pool has made after spawning `spawned` (each living on), and
// after retiring them all and spawning `again`: the storage follows the
// number alive at once, never past the cap, and is kept once made.
TEST(ParticlePoolStorage, GrowsAsThePoolFillsUpToItsCapAndIsKept) {
    struct Case {
        const char* name;
        size_t cap, spawned, again;
        size_t live, storage, storageAfter;
    };
    const Case cases[] = {
        {"a huge cap, one particle", 20'000'000, 1, 1, 1, 64, 64},
        {"a huge cap, a few hundred", 20'000'000, 300, 10, 300, 512, 512},
        {"a small cap is the storage", 30, 100, 100, 30, 30, 30},
        {"full at a doubling's end", 128, 128, 128, 128, 128, 128},
        {"the cap stops a doubling", 100, 1000, 0, 100, 100, 100},
        {"no cap, no storage", 0, 10, 10, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticlePool pool(c.cap);
        EXPECT_EQ(pool.storage(), 0u);
        for (size_t i = 0; i < c.spawned; ++i)
            if (Particle* p = pool.spawn()) p->lifetime = 1e9f;
        EXPECT_EQ(pool.liveCount(), c.live);
        EXPECT_EQ(pool.storage(), c.storage);
        pool.clear();
        for (size_t i = 0; i < c.again; ++i) pool.spawn();
        EXPECT_EQ(pool.storage(), c.storageAfter);
        EXPECT_EQ(pool.capacity(), c.cap);
    }
}

}  // namespace
}  // namespace bookar::test_support
