#include "engine/nav/Navigation.h"

#include "engine/core/Log.h"
#include "engine/core/Systems.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

constexpr int kMaxPolys = 512;
// Six is the most Detour accepts per polygon; dtCreateNavMeshData fails above it.
constexpr int kVertsPerPoly = 6;
constexpr unsigned short kWalkFlag = 1; // every polygon gets it: Detour's default filter wants a flag set
// How far from the mesh a query point may lie: across, and up or down.
const float kExtents[3] = {2.0f, 4.0f, 2.0f};

// Recast's pieces, freed however the build ends.
struct Pieces {
    // Null until its stage runs; Recast's free functions accept null, so build() can return at any
    // stage.
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* poly = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    ~Pieces() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(contours);
        rcFreePolyMesh(poly);
        rcFreePolyMeshDetail(detail);
    }
};

} // namespace

// Detour allocates these objects itself, so its own functions must free them, not delete.
void Navigation::MeshDeleter::operator()(dtNavMesh* m) const {
    dtFreeNavMesh(m);
}
void Navigation::QueryDeleter::operator()(dtNavMeshQuery* q) const {
    dtFreeNavMeshQuery(q);
}

Navigation::Navigation() = default;
Navigation::~Navigation() = default;

Navigation& Navigation::get() {
    return Systems::get<Navigation>();
}

void Navigation::sceneLoaded(const std::string&) {
    // Built by the first path query: most scenes never ask for one.
    stale_ = true;
}

bool Navigation::build() {
    stale_ = false;
    ++builds_;
    query_.reset();
    mesh_.reset();

    // The static world's triangles.
    std::vector<glm::vec3> tris;
    for (const Collider* c : PhysicsWorld::get().staticColliders())
        c->appendTriangles(tris);
    if (tris.size() < 3) return false;
    std::vector<float> verts;
    verts.reserve(tris.size() * 3);
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& p : tris) {
        verts.insert(verts.end(), {p.x, p.y, p.z});
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const int nt = static_cast<int>(tris.size() / 3);
    std::vector<int> indices(tris.size());
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<int>(i);

    rcConfig cfg{};
    const float extent = std::max(hi.x - lo.x, hi.z - lo.z);
    cfg.cs = settings.cellSize > 0.0f ? settings.cellSize
                                      : std::max(settings.agentRadius / 3.0f, extent / 2000.0f);
    cfg.ch = std::max(0.05f, cfg.cs * 0.5f);
    cfg.walkableSlopeAngle = std::clamp(settings.agentSlope, 0.0f, 89.9f);
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    // A little room above the highest surface for the walker.
    hi.y += settings.agentHeight;
    rcVcopy(cfg.bmin, &lo.x);
    rcVcopy(cfg.bmax, &hi.x);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    Pieces p;
    auto fail = [](const char* stage) {
        Log::warning(std::string("Navigation: the mesh could not be built (") + stage + ")");
        return false;
    };
    p.solid = rcAllocHeightfield();
    if (!p.solid ||
        !rcCreateHeightfield(&ctx, *p.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("heightfield");
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), static_cast<int>(tris.size()),
                            indices.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(tris.size()), indices.data(), areas.data(),
                              nt, *p.solid, cfg.walkableClimb))
        return fail("rasterising");
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *p.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *p.solid);
    p.chf = rcAllocCompactHeightfield();
    if (!p.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid, *p.chf))
        return fail("compact heightfield");
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *p.chf)) return fail("erosion");
    if (!rcBuildDistanceField(&ctx, *p.chf)) return fail("distance field");
    if (!rcBuildRegions(&ctx, *p.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("regions");
    p.contours = rcAllocContourSet();
    if (!p.contours ||
        !rcBuildContours(&ctx, *p.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *p.contours))
        return fail("contours");
    p.poly = rcAllocPolyMesh();
    if (!p.poly || !rcBuildPolyMesh(&ctx, *p.contours, cfg.maxVertsPerPoly, *p.poly)) return fail("polygons");
    p.detail = rcAllocPolyMeshDetail();
    if (!p.detail || !rcBuildPolyMeshDetail(&ctx, *p.poly, *p.chf, cfg.detailSampleDist,
                                            cfg.detailSampleMaxError, *p.detail))
        return fail("detail");
    if (p.poly->npolys == 0) return false; // nothing walkable
    for (int i = 0; i < p.poly->npolys; ++i)
        p.poly->flags[i] = kWalkFlag;

    dtNavMeshCreateParams params{};
    params.verts = p.poly->verts;
    params.vertCount = p.poly->nverts;
    params.polys = p.poly->polys;
    params.polyAreas = p.poly->areas;
    params.polyFlags = p.poly->flags;
    params.polyCount = p.poly->npolys;
    params.nvp = p.poly->nvp;
    params.detailMeshes = p.detail->meshes;
    params.detailVerts = p.detail->verts;
    params.detailVertsCount = p.detail->nverts;
    params.detailTris = p.detail->tris;
    params.detailTriCount = p.detail->ntris;
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    rcVcopy(params.bmin, p.poly->bmin);
    rcVcopy(params.bmax, p.poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return fail("navigation data");
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return fail("navigation mesh");
    }
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), 2048))) return fail("query");
    mesh_ = std::move(mesh);
    query_ = std::move(query);
    return true;
}

bool Navigation::calculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask,
                               NavMeshPath& path) {
    path.clearCorners();
    if (stale_) build();
    if (!query_) return false;
    // Areas by their bits: the mesh is all area 0, "Walkable", marked with flag bit 0.
    dtQueryFilter filter;
    // AllAreas (-1) becomes 0xffff and matches; a mask of 2 misses flag 1, so no polygon is found
    // and the result is false.
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu));
    filter.setExcludeFlags(0);
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    // Finding nothing within the extents still counts as success in Detour, with a zero reference,
    // hence the second test.
    if (dtStatusFailed(query_->findNearestPoly(&source.x, kExtents, &filter, &startRef, start)) || !startRef)
        return false;
    if (dtStatusFailed(query_->findNearestPoly(&target.x, kExtents, &filter, &endRef, end)) || !endRef)
        return false;
    dtPolyRef polys[kMaxPolys];
    int count = 0;
    if (dtStatusFailed(query_->findPath(startRef, endRef, start, end, &filter, polys, &count, kMaxPolys)) ||
        count == 0)
        return false;
    // findPath also succeeds when the target can't be reached or the 512 polygons run out, so the
    // last polygon tells. The end then moves onto that polygon.
    const bool complete = polys[count - 1] == endRef;
    if (!complete) query_->closestPointOnPoly(polys[count - 1], end, end, nullptr);
    float straight[kMaxPolys * 3];
    int corners = 0;
    // On failure the path stays empty and invalid, as cleared at the start.
    if (dtStatusFailed(query_->findStraightPath(start, end, polys, count, straight, nullptr, nullptr,
                                                &corners, kMaxPolys)))
        return false;
    for (int i = 0; i < corners; ++i)
        path.corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    path.status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return true;
}

} // namespace engine
