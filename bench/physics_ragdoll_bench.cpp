// Twenty jointed ragdolls tumbling down a slope: the engine (bodies as components, interpolation, contact
// dispatch to a handler on every part) against the same bodies, shapes, joints and solver stepped in raw
// Bullet with no dispatch. BM_RagdollSlope runs both in each iteration and reports engine / raw as "ratio".
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace engine;

// A run is 500 steps of 0.02 s, ten simulated seconds, for 20 ragdolls of 11 parts: 220 bodies and
// 200 joints on either side.
constexpr int kRagdolls = 20;
constexpr int kSteps = 500;
constexpr float kStep = 0.02f;
constexpr float kSlopeDegrees = 35.0f;
constexpr float kFriction = 0.6f;

enum class Shape { Box, Sphere, CapsuleX, CapsuleY };

// One row of the ragdoll table from which both scenes are built. parent is an index into kParts,
// or -1 for the root, which gets no joint.
struct Part {
    int parent;
    Shape shape;
    Vector3 size; // box: edge lengths; sphere: (radius); capsule: (radius, total height)
    Vector3 offset; // from the pelvis, upright
    float mass;
};

// A parent must come before its children: the engine scene looks up the parent's object while it
// walks the table, when later rows do not exist yet.
const Part kParts[] = {
    {-1, Shape::Box, {0.35f, 0.2f, 0.2f}, {0, 0, 0}, 3.0f},            // pelvis
    {0, Shape::Box, {0.4f, 0.4f, 0.22f}, {0, 0.32f, 0}, 3.0f},         // chest
    {1, Shape::Sphere, {0.12f, 0, 0}, {0, 0.66f, 0}, 1.5f},            // head
    {1, Shape::CapsuleX, {0.06f, 0.32f, 0}, {-0.38f, 0.45f, 0}, 1.0f}, // upper arms, lower arms
    {3, Shape::CapsuleX, {0.05f, 0.3f, 0}, {-0.7f, 0.45f, 0}, 0.8f},
    {1, Shape::CapsuleX, {0.06f, 0.32f, 0}, {0.38f, 0.45f, 0}, 1.0f},
    {5, Shape::CapsuleX, {0.05f, 0.3f, 0}, {0.7f, 0.45f, 0}, 0.8f},
    {0, Shape::CapsuleY, {0.08f, 0.42f, 0}, {-0.1f, -0.32f, 0}, 2.0f}, // upper legs, lower legs
    {7, Shape::CapsuleY, {0.06f, 0.42f, 0}, {-0.1f, -0.76f, 0}, 1.5f},
    {0, Shape::CapsuleY, {0.08f, 0.42f, 0}, {0.1f, -0.32f, 0}, 2.0f},
    {9, Shape::CapsuleY, {0.06f, 0.42f, 0}, {0.1f, -0.76f, 0}, 1.5f},
};
constexpr int kPartCount = static_cast<int>(sizeof(kParts) / sizeof(kParts[0]));
// Joint limits in degrees: the X axis is lopsided, the other two take kSwing both ways. The engine
// joint gets them as they are, the raw one in radians.
constexpr float kLowX = -30.0f, kHighX = 60.0f, kSwing = 30.0f;

Quaternion SlopeRotation() { return Quaternion::Euler(kSlopeDegrees, 0, 0); }

// Where ragdoll r starts: in rows above the slope, each turned differently.
void Spawn(int r, Vector3& pelvis, Quaternion& rotation) {
    // Five to a row, rows 3 m apart down the slope. Ragdoll 7 gets x = 2 * 2.5 - 5 = 0 and z = 3,
    // and its pelvis height is 2 - 3 * tan(35), about -0.1.
    const float x = static_cast<float>(r % 5) * 2.5f - 5.0f;
    const float z = static_cast<float>(r / 5) * 3.0f;
    // The slope falls towards +Z: its surface is at y = -tan(slope) * z; start 2 m above it.
    pelvis = Vector3(x, 2.0f + std::tan(kSlopeDegrees * Mathf::Deg2Rad) * -z, z);
    // The turn depends on r alone, so both scenes start from identical poses: ragdoll 7 is pitched
    // by 161 % 90 = 71 degrees and yawed by 259.
    rotation = Quaternion::Euler(static_cast<float>(r * 23 % 90), static_cast<float>(r * 37), 0);
}

// The joint anchor between a part and its parent: halfway between their centres, in the part's space.
Vector3 AnchorOf(const Part& part) { return (kParts[part.parent].offset - part.offset) * 0.5f; }

// Sits on every part of the engine scene, so that contact dispatch has a receiver that does a
// little work with what it is given.
class ContactReader : public Component {
public:
    float strongest = 0.0f;
    // Counts callbacks, not contact points: enter, stay and exit add one each, however many points
    // the collision has.
    int contacts = 0;
    void OnCollisionEnter(const Collision& c) override { Read(c); }
    void OnCollisionStay(const Collision& c) override { Read(c); }
    void OnCollisionExit(const Collision&) override { ++contacts; }

private:
    // What a bone reads: relative speed and impulse along the first contact's normal.
    void Read(const Collision& c) {
        ++contacts;
        // A collision without points still counts as a callback, but has no first contact to take
        // a normal from.
        if (c.contactCount() == 0)
            return;
        const Vector3 n = c.GetContact(0).normal;
        // Absolute values make the sum independent of which way the normal points; only the
        // largest one is kept.
        strongest = std::max(strongest, std::abs(Vector3::Dot(c.relativeVelocity(), n)) +
                                            std::abs(Vector3::Dot(c.impulse(), n)));
    }
};

struct EngineScene {
    World world;
    std::vector<ContactReader*> readers;

    EngineScene() {
        world.UseSteppedClock();
        GameObject* slope = GameObject::Create("Slope");
        slope->transform().SetRotation(SlopeRotation());
        slope->transform().SetPosition({0, -0.5f, 0});
        slope->AddComponent<BoxCollider>()->SetSize({60, 1, 400});
        for (int r = 0; r < kRagdolls; ++r)
            BuildRagdoll(r);
        // The first step is taken here, in untimed setup, so its one-time work stays out of Run.
        // RawScene does the same, which keeps the two at the same simulated time.
        world.StepFrames(1, kStep);
    }

    void BuildRagdoll(int r) {
        Vector3 at;
        Quaternion turn;
        Spawn(r, at, turn);
        std::vector<GameObject*> objects;
        for (const Part& part : kParts) {
            GameObject* go = GameObject::Create("Part");
            if (part.parent >= 0)
                go->transform().SetParent(&objects[static_cast<size_t>(part.parent)]->transform());
            // The pose is worked out in world space from the pelvis, for children too, so it is
            // set after parenting. All the parts share one rotation, which is why AnchorOf can use
            // plain offset differences as local positions.
            go->transform().SetPositionAndRotation(at + turn * part.offset, turn);
            auto* body = go->AddComponent<Rigidbody>();
            body->SetMass(part.mass);
            body->SetInterpolation(RigidbodyInterpolation::Interpolate);
            switch (part.shape) {
            case Shape::Box: go->AddComponent<BoxCollider>()->SetSize(part.size); break;
            case Shape::Sphere: go->AddComponent<SphereCollider>()->SetRadius(part.size.x); break;
            case Shape::CapsuleX:
            case Shape::CapsuleY: {
                auto* capsule = go->AddComponent<CapsuleCollider>();
                capsule->SetRadius(part.size.x);
                capsule->SetHeight(part.size.y);
                // The direction is an axis index: 0 lays the capsule along X for the arms, 1 along
                // Y for the legs.
                capsule->SetDirection(part.shape == Shape::CapsuleX ? 0 : 1);
                break;
            }
            }
            readers.push_back(go->AddComponent<ContactReader>());
            // The root must be skipped, since AnchorOf would index kParts with -1.
            if (part.parent >= 0) {
                auto* joint = go->AddComponent<ConfigurableJoint>();
                joint->SetConnectedBody(objects[static_cast<size_t>(part.parent)]->GetComponent<Rigidbody>());
                joint->SetAnchor(AnchorOf(part));
                // Locked linear axes hold the two anchors together, so parts can turn against each
                // other within the limits but not drift apart.
                joint->SetXMotion(ConfigurableJointMotion::Locked);
                joint->SetYMotion(ConfigurableJointMotion::Locked);
                joint->SetZMotion(ConfigurableJointMotion::Locked);
                joint->SetAngularXMotion(ConfigurableJointMotion::Limited);
                joint->SetAngularYMotion(ConfigurableJointMotion::Limited);
                joint->SetAngularZMotion(ConfigurableJointMotion::Limited);
                joint->SetLowAngularXLimit({kLowX});
                joint->SetHighAngularXLimit({kHighX});
                joint->SetAngularYLimit({kSwing});
                joint->SetAngularZLimit({kSwing});
            }
            objects.push_back(go);
        }
    }

    void Run() { world.StepFrames(kSteps, kStep); }

    [[nodiscard]] int Awake() const {
        int awake = 0;
        for (const ContactReader* reader : readers)
            awake += !reader->GetComponent<Rigidbody>()->IsSleeping();
        return awake;
    }
};

// The same scene in Bullet alone, built the way the engine builds it (mirrored axes, same solver settings).
struct RawScene {
    // The order of the members matters. The world is built from the four objects before it and
    // must be destroyed before them; the shapes come before the bodies that point to them, so they
    // are destroyed after.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    std::unique_ptr<btCollisionObject> slope;

    // The engine's Z axis is flipped for Bullet. A rotation mirrored this way keeps z and w and
    // negates x and y, so the slope's 35 degrees about X become -35 and it falls towards -Z here.
    static btVector3 B(Vector3 v) { return btVector3(v.x, v.y, -v.z); }
    static btQuaternion B(Quaternion q) { return btQuaternion(-q.x, -q.y, q.z, q.w); }

    RawScene() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Bullet then refreshes bounding boxes for active bodies only, so sleeping parts cost
        // less.
        world.setForceUpdateAllAabbs(false);
        world.getSolverInfo().m_restitutionVelocityThreshold = 2.0f;
        // Bullet boxes take half extents: this is the engine scene's 60 x 1 x 400 slope.
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(30, 0.5f, 200)));
        slope = std::make_unique<btCollisionObject>();
        slope->setCollisionShape(shapes.back().get());
        slope->setWorldTransform(btTransform(B(SlopeRotation()), B(Vector3(0, -0.5f, 0))));
        // Bullet multiplies the friction of the two touching bodies. With the square root on both,
        // about 0.775 each, the product is the intended 0.6.
        slope->setFriction(std::sqrt(kFriction));
        world.addCollisionObject(slope.get());
        for (int r = 0; r < kRagdolls; ++r)
            BuildRagdoll(r);
        // With zero substeps Bullet advances by exactly the time passed in, as one step, with no
        // accumulator or leftover time.
        world.stepSimulation(kStep, 0, kStep);
    }

    void BuildRagdoll(int r) {
        Vector3 at;
        Quaternion turn;
        Spawn(r, at, turn);
        // bodies holds the parts of all ragdolls in a row, so table indices need this offset:
        // ragdoll 2 starts at 22.
        const size_t first = bodies.size();
        // Turns an energy per unit of mass into a speed: v * v / 2 = 0.005 gives v = 0.1, used for
        // both the linear and the angular threshold.
        const float speedToSleep = std::sqrt(2.0f * 0.005f);
        // Bullet scales the spin by (1 - damping) ^ dt in a step. Solving for a division by 1 +
        // 0.05 * 0.02 = 1.001 per step gives a damping of about 0.0488.
        const float angularDamping = 1.0f - std::pow(1.0f + 0.05f * kStep, -1.0f / kStep);
        for (const Part& part : kParts) {
            switch (part.shape) {
            // B negates z, which would leave a negative half extent; absolute() undoes that.
            case Shape::Box: shapes.push_back(std::make_unique<btBoxShape>(B(part.size * 0.5f).absolute())); break;
            case Shape::Sphere: shapes.push_back(std::make_unique<btSphereShape>(part.size.x)); break;
            case Shape::CapsuleX:
                // Bullet's capsule height leaves out the round ends, while the table gives the
                // total: an upper arm of 0.32 with radius 0.06 becomes 0.2.
                shapes.push_back(std::make_unique<btCapsuleShapeX>(part.size.x, part.size.y - 2 * part.size.x));
                break;
            case Shape::CapsuleY:
                shapes.push_back(std::make_unique<btCapsuleShape>(part.size.x, part.size.y - 2 * part.size.x));
                break;
            }
            btVector3 inertia;
            shapes.back()->calculateLocalInertia(part.mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(part.mass, nullptr, shapes.back().get(), inertia);
            auto body = std::make_unique<btRigidBody>(info);
            body->setWorldTransform(btTransform(B(turn), B(at + turn * part.offset)));
            body->setFriction(std::sqrt(kFriction));
            body->setDamping(0.0f, angularDamping);
            body->setSleepingThresholds(speedToSleep, speedToSleep);
            world.addRigidBody(body.get());
            bodies.push_back(std::move(body));
        }
        // A second pass, because the joint frames are computed from the world transforms of bodies
        // that are already placed.
        for (int i = 0; i < kPartCount; ++i) {
            const Part& part = kParts[i];
            if (part.parent < 0)
                continue;
            btRigidBody& own = *bodies[first + static_cast<size_t>(i)];
            btRigidBody& parent = *bodies[first + static_cast<size_t>(part.parent)];
            const btTransform inOwn(btQuaternion::getIdentity(), B(AnchorOf(part)));
            // Expresses the part's anchor frame in the parent's space, so both frames coincide at
            // the start and the joint has no error to correct. For the chest, 0.16 below its own
            // centre becomes 0.16 above the pelvis centre.
            const btTransform inParent = parent.getWorldTransform().inverse() * own.getWorldTransform() * inOwn;
            auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(parent, own, inParent, inOwn);
            // Axes 0 to 2 are linear, and equal limits lock them; 3 to 5 are angular.
            for (int axis = 0; axis < 3; ++axis)
                joint->setLimit(axis, 0, 0);
            joint->setLimit(3, kLowX * Mathf::Deg2Rad, kHighX * Mathf::Deg2Rad);
            joint->setLimit(4, -kSwing * Mathf::Deg2Rad, kSwing * Mathf::Deg2Rad);
            joint->setLimit(5, -kSwing * Mathf::Deg2Rad, kSwing * Mathf::Deg2Rad);
            // The share of a limit error that the solver tries to remove in one step: 80 percent,
            // on all six axes.
            for (int axis = 0; axis < 6; ++axis)
                joint->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axis);
            // true turns off collisions between the two bodies the joint links.
            world.addConstraint(joint.get(), true);
            joints.push_back(std::move(joint));
        }
    }

    // The world keeps plain pointers, and the members declared after it are destroyed before it,
    // so everything is taken out first. Joints go before bodies because removing a joint also
    // updates the bodies it links.
    ~RawScene() {
        for (auto& joint : joints)
            world.removeConstraint(joint.get());
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
        world.removeCollisionObject(slope.get());
    }

    void Run() {
        for (int i = 0; i < kSteps; ++i)
            world.stepSimulation(kStep, 0, kStep);
    }

    [[nodiscard]] int Awake() const {
        int awake = 0;
        for (const auto& body : bodies)
            awake += body->isActive();
        return awake;
    }
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The benchmark's own time covers both runs together, so each side is also measured with a
// separate clock; the counters come from those sums. Building and tearing down the scenes happens
// while timing is paused.
void BM_RagdollSlope(benchmark::State& state) {
    double raw = 0.0;
    double engine = 0.0;
    long contacts = 0;
    int rawAwake = 0;
    int engineAwake = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto rawScene = std::make_unique<RawScene>();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        rawScene->Run();
        raw += Seconds(std::chrono::steady_clock::now() - start);
        state.PauseTiming();
        rawAwake = rawScene->Awake();
        // The raw scene is gone before the engine scene is built, so the two are never in memory
        // together.
        rawScene.reset();
        auto engineScene = std::make_unique<EngineScene>();
        state.ResumeTiming();
        start = std::chrono::steady_clock::now();
        engineScene->Run();
        engine += Seconds(std::chrono::steady_clock::now() - start);
        state.PauseTiming();
        // Summed over all iterations and divided by their number below, whereas the two awake
        // counts are those of the last iteration.
        for (const ContactReader* reader : engineScene->readers)
            contacts += reader->contacts;
        engineAwake = engineScene->Awake();
        engineScene.reset();
        state.ResumeTiming();
    }
    // Turns the sums into means per iteration, so raw_ms and engine_ms are the cost of a whole
    // 500-step run, not of one step.
    const double n = static_cast<double>(state.iterations());
    state.counters["raw_ms"] = raw / n * 1000.0;
    state.counters["engine_ms"] = engine / n * 1000.0;
    state.counters["ratio"] = raw > 0.0 ? engine / raw : 0.0;
    state.counters["callbacks"] = static_cast<double>(contacts) / n;
    // Both scenes should end with about as many bodies still tumbling, or the comparison is unfair.
    state.counters["raw_awake"] = rawAwake;
    state.counters["engine_awake"] = engineAwake;
}
BENCHMARK(BM_RagdollSlope)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
