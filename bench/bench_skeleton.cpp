// One frame of 100 animated skeletons of 20 bones and 20 region slots:
// - Nodes: SkeletonAnimation::update and renderSkeleton (world vertices,
//   colours and batching; the GL submission draws nothing without a context);
// - Runtime: the same skeletons advanced, applied and posed by the runtime;
// - RuntimeVertices: the runtime pose plus the world vertices of every region,
//   the least that any drawing has to compute.
#include <benchmark/benchmark.h>
#include <png.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/AutoreleasePool.h"
#include "math/Mat4.h"

#include "skeleton/AnimationState.h"
#include "skeleton/AnimationStateData.h"
#include "skeleton/Atlas.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonJson.h"
#include "skeleton/Slot.h"

namespace {

// Every benchmark builds kSkeletons skeletons of kBones bones, one slot per bone, and advances
// each one by kStep, one frame at 60 Hz, per timed frame.
constexpr int kSkeletons = 100;
constexpr int kBones = 20;
constexpr float kStep = 1.f / 60.f;

// Writes a size by size RGBA image with every byte 0xff, row by row from one reused buffer; the
// atlas names it as its page, and a size of 64 matches the atlas's "size: 64,64" line.
void writePng(const std::string& path, int size) {
    FILE* file = fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(size) * 4, 0xff);
    for (int y = 0; y < size; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    fclose(file);
}

// A chain of bones, one region slot per bone, and a looping animation that
// turns and moves every bone.
struct Files {
    std::string dir, json, atlas;
    Files() {
        // mkdtemp fills in the XXXXXX in place, so the pattern has to be a writable array, not a
        // literal.
        char pattern[] = "/tmp/bench-skeleton-XXXXXX";
        dir = mkdtemp(pattern);
        json = dir + "/chain.json";
        atlas = dir + "/chain.atlas";
        writePng(dir + "/chain.png", 64);
        // One 64 by 64 page holding a single 16 by 16 region named "piece" at the origin; every
        // slot of the skeleton shows that region.
        std::ofstream(atlas) << "\nchain.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
                                "piece\n  rotate: false\n  xy: 0, 0\n  size: 16, 16\n  orig: 16, 16\n"
                                "  offset: 0, 0\n  index: -1\n";
        std::ostringstream s;
        // b0 is the root; each later bone has the previous one as parent, 8 units along it, so the
        // 20 bones form one chain.
        s << "{\"bones\":[{\"name\":\"b0\"}";
        for (int i = 1; i < kBones; ++i)
            s << ",{\"name\":\"b" << i << "\",\"parent\":\"b" << i - 1 << "\",\"x\":8,\"length\":8}";
        s << "],\"slots\":[";
        for (int i = 0; i < kBones; ++i)
            s << (i ? "," : "") << "{\"name\":\"s" << i << "\",\"bone\":\"b" << i << "\",\"attachment\":\"piece\"}";
        // The default skin gives each slot a 16 by 16 region attachment named "piece", the atlas
        // region above.
        s << "],\"skins\":{\"default\":{";
        for (int i = 0; i < kBones; ++i)
            s << (i ? "," : "") << "\"s" << i << "\":{\"piece\":{\"width\":16,\"height\":16}}";
        // "wave" turns bone i from 0 to 10 + i degrees at 0.5 s and back to 0 at 1 s, and moves it
        // from (0, 0) to (2, 1) over the second; for example b19 peaks at 29 degrees.
        s << "}},\"animations\":{\"wave\":{\"bones\":{";
        for (int i = 0; i < kBones; ++i)
            s << (i ? "," : "") << "\"b" << i
              << "\":{\"rotate\":[{\"time\":0,\"angle\":0},{\"time\":0.5,\"angle\":" << 10 + i
              << "},{\"time\":1,\"angle\":0}],\"translate\":[{\"time\":0,\"x\":0,\"y\":0},"
              << "{\"time\":1,\"x\":2,\"y\":1}]}";
        s << "}}}}";
        std::ofstream(json) << s.str();
    }
    // Removes the three files before the folder, as rmdir needs an empty folder; f in files() is
    // static, so this runs at exit.
    ~Files() {
        for (const char* name : {"/chain.json", "/chain.atlas", "/chain.png"}) unlink((dir + name).c_str());
        rmdir(dir.c_str());
    }
};

// The files are written on the first call only and shared by every benchmark in the run.
Files& files() {
    static Files f;
    return f;
}

void BM_SkeletonNodesFrame(benchmark::State& state) {
    std::vector<skeleton::SkeletonAnimation*> nodes;
    for (int i = 0; i < kSkeletons; ++i) {
        // Each node reads and parses the json and atlas files again, once per skeleton.
        auto* node = skeleton::SkeletonAnimation::createWithFile(files().json, files().atlas);
        // Retained so that the nodes outlive the pool drain just below and every later frame's
        // drain.
        node->retain();
        node->setAnimation(0, "wave", true);
        nodes.push_back(node);
    }
    // Drains the objects autoreleased during set-up, so the first timed frame does not pay for
    // them.
    cc::PoolManager::getInstance()->getCurrentPool()->clear();
    for (auto _ : state) {
        for (auto* node : nodes) {
            node->update(kStep);
            node->renderSkeleton(cc::Mat4::IDENTITY, 0);
        }
        cc::PoolManager::getInstance()->getCurrentPool()->clear();  // the frame's end
    }
    for (auto* node : nodes) node->release();
    cc::PoolManager::getInstance()->getCurrentPool()->clear();
}

// The three runtime objects one skeleton needs; the animation state is made from the mixes, so
// they are disposed state first, then mixes, then skeleton.
struct RuntimeSkeleton {
    skeleton::Skeleton* skeleton;
    skeleton::AnimationStateData* mixes;
    skeleton::AnimationState* state;
};

template <bool withVertices>
void runtimeFrame(benchmark::State& state) {
    // One atlas, json reader and skeleton data are shared by all 100 runtime skeletons.
    skeleton::Atlas* atlas = skeleton::createAtlasFromFile(files().atlas.c_str(), nullptr);
    skeleton::SkeletonJson* json = skeleton::SkeletonJson_createWithAtlas(atlas);
    skeleton::SkeletonData* data = skeleton::readSkeletonDataFile(json, files().json.c_str());
    std::vector<RuntimeSkeleton> all;
    for (int i = 0; i < kSkeletons; ++i) {
        // The state stays null until the next line creates it from the mixes.
        RuntimeSkeleton r{skeleton::Skeleton_create(data), skeleton::AnimationStateData_create(data), nullptr};
        r.state = skeleton::AnimationState_create(r.mixes);
        // Track 0 plays "wave" with the loop flag set, as setAnimation does for the nodes.
        skeleton::AnimationState_setAnimationByName(r.state, 0, "wave", 1);
        all.push_back(r);
    }
    // Room for the four corners of one region, x and y each.
    float vertices[8];
    float sink = 0;
    for (auto _ : state) {
        for (RuntimeSkeleton& r : all) {
            // Advances the skeleton's time, then the animation state, applies it to the bones and
            // only then computes world transforms, which the vertices below read.
            skeleton::Skeleton_update(r.skeleton, kStep);
            skeleton::AnimationState_update(r.state, kStep);
            skeleton::AnimationState_apply(r.state, r.skeleton);
            skeleton::updateWorldTransform(r.skeleton);
            if (withVertices) {
                for (int s = 0; s < r.skeleton->slotsCount; ++s) {
                    skeleton::Slot* slot = r.skeleton->drawOrder[s];
                    // The cast holds because every slot in this data carries the "piece" region
                    // attachment.
                    skeleton::RegionAttachment_computeWorldVertices(static_cast<skeleton::RegionAttachment*>(
                                                                        slot->attachment),
                                                                    slot->bone, vertices);
                    // Summing one value per region and passing the sum to DoNotOptimize keeps the
                    // vertex work from being dropped.
                    sink += vertices[0];
                }
            }
        }
        benchmark::DoNotOptimize(sink);
    }
    // Everything made in set-up is disposed, the skeletons before the data, reader and atlas they
    // were built from.
    for (RuntimeSkeleton& r : all) {
        skeleton::AnimationState_dispose(r.state);
        skeleton::AnimationStateData_dispose(r.mixes);
        skeleton::Skeleton_dispose(r.skeleton);
    }
    skeleton::SkeletonData_dispose(data);
    skeleton::SkeletonJson_dispose(json);
    skeleton::disposeAtlas(atlas);
}

void BM_SkeletonRuntimeFrame(benchmark::State& state) { runtimeFrame<false>(state); }
void BM_SkeletonRuntimeVerticesFrame(benchmark::State& state) { runtimeFrame<true>(state); }

}  // namespace

BENCHMARK(BM_SkeletonNodesFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkeletonRuntimeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkeletonRuntimeVerticesFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
