// Counts heap allocations, ours and Bullet's, while a busy scene steps (the shared counter replaces operator new
// for this test program).
#include "PhysicsFixture.h"
#include "tests/common/CountedBulletAllocations.h"

#include "engine/physics/Physics.h"

#include <array>

namespace {

using namespace engine;
using physics_test::ContactLog;
using physics_test::PhysicsTest;

using StepAllocation = PhysicsTest;

// Probes the ground every physics step the way the game's ground checks do.
class GroundProbe : public Component {
public:
    std::array<Collider*, 16> hits{};
    int grounded = 0;
    void FixedUpdate() override {
        const Vector3 at = transform().position();
        const int count = Physics::OverlapSphereNonAlloc(at + Vector3(0, -0.5f, 0), 0.5f, hits, Physics::AllLayers,
                                                         QueryTriggerInteraction::Ignore);
        RaycastHit hit;
        if (count > 0 && Physics::Raycast(at, Vector3::Down(), hit, 2.0f) &&
            Physics::SphereCast(at + Vector3(0, 1, 0), 0.2f, Vector3::Down(), hit, 3.0f))
            ++grounded;
    }
};

TEST_F(StepAllocation, SteadySteppingWithContactsMakesNoHeapAllocation) {
    counting_allocator::CountedBulletAllocations bullet;
    GameObject* floor = Floor();
    floor->AddComponent<ContactLog>();
    std::vector<ContactLog*> logs;
    for (int i = 0; i < 30; ++i) {
        GameObject* box = Box("Box", {static_cast<float>(i % 6) * 1.5f - 4, 0.5f + static_cast<float>(i / 6) * 1.01f, 0},
                              {1, 1, 1}, 1.0f);
        BodyOf(box).SetInterpolation(i % 2 ? RigidbodyInterpolation::Interpolate : RigidbodyInterpolation::None);
        BodyOf(box).SetSleepThreshold(0.0f); // stay awake: every step does the full work
        logs.push_back(box->AddComponent<ContactLog>());
        if (i % 5 == 0)
            box->AddComponent<GroundProbe>();
    }
    world.StepFrames(60, 1.0 / 60.0); // warm-up: contacts made, buffers at size
    for (ContactLog* log : logs)
        log->entries.reserve(log->entries.size() + 1000);
    floor->GetComponent<ContactLog>()->entries.reserve(10000);
    counting_allocator::Scope counted;
    world.StepFrames(120, 1.0 / 60.0);
    EXPECT_EQ(counted.Stop(), 0);
    EXPECT_GT(logs.front()->Count("Stay"), 50);
    EXPECT_GT(logs.front()->GetComponent<GroundProbe>()->grounded, 50);
}

// Continuous balls dropped on the floor again and again, landing at different moments: every landing makes
// predictive contacts, whose list must keep its capacity from one step to the next.
TEST_F(StepAllocation, ContinuousLandingsMakeNoHeapAllocation) {
    counting_allocator::CountedBulletAllocations bullet;
    auto* landings = Floor()->AddComponent<ContactLog>();
    std::vector<Rigidbody*> balls;
    auto height = [](size_t i) {
        return 1.0f + 0.3f * static_cast<float>(i);
    };
    for (size_t i = 0; i < 8; ++i) {
        GameObject* ball = Sphere("Ball", {static_cast<float>(i) - 4, height(i), 0}, 0.1f, 1.0f);
        BodyOf(ball).SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
        balls.push_back(&BodyOf(ball));
    }
    auto dropAll = [&](int times) {
        for (int drop = 0; drop < times; ++drop) {
            world.StepFrames(60, 1.0 / 60.0); // long enough for the highest to land
            for (size_t i = 0; i < balls.size(); ++i) {
                balls[i]->SetPosition({static_cast<float>(i) - 4, height(i), 0});
                balls[i]->SetVelocity(Vector3::Zero());
            }
        }
    };
    dropAll(2); // warm-up: buffers at the size a round of landings needs
    landings->entries.clear();
    landings->entries.reserve(10000);
    const size_t requestsBefore = engine::BulletHeap::Requests();
    counting_allocator::Scope counted;
    dropAll(4);
    EXPECT_EQ(counted.Stop(), 0);
    // Bullet's kept blocks would hide a list freed and regrown every step; it must not ask at all.
    EXPECT_EQ(engine::BulletHeap::Requests(), requestsBefore);
    EXPECT_GE(landings->Count("Enter"), 4 * 8) << "every ball landed in every round";
}

} // namespace
