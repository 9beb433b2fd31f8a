// The three scenes drawn in the demo system's perspective projection: the wobbling mesh, the
// rotating grid of glowing quads, and the spinning logo. The space bar changes each of them; it is
// asked afresh wherever a scene depends on it, so one run can see it both up and down.

#include <GL/gl.h>

#include <cmath>

#include "demosystem/core/demoSystem.h"
#include "demosystem/object3d/object3d.h"
#include "demosystem/platform/events.h"
#include "productions/kelvador/productionState.h"
#include "productions/kelvador/quad.h"
#include "productions/kelvador/scenes.h"
#include "productions/kelvador/textures.h"

using namespace demosystem;

namespace {

bool spaceDown() { return platform::isKeyDown(platform::Key::Space); }

constexpr float wobbleFastPerSecond = 34.0f;
constexpr float wobbleSlowPerSecond = 0.255f;
constexpr float logoDegreesPerSecond = 150.0f;

// x and z of every vertex a triangle uses are scaled from the loaded shape; y stays.
void deformMesh(Object3D& object, float fx, float fz)
{
    if (!object.baseVertices || !object.currentVertices || object.vertexCount <= 0) return;
    const auto vertexCount = static_cast<std::uint32_t>(object.vertexCount);
    for (const TriangleGroup& group : object.groups) {
        if (!group.triangles) continue;
        for (std::uint32_t t = 0; t < group.triangleCount; ++t) {
            for (const std::uint32_t v : group.triangles[t].vertex) {
                if (v >= vertexCount) continue;
                object.currentVertices[v].x = object.baseVertices[v].x * fx;
                object.currentVertices[v].z = object.baseVertices[v].z * fz;
            }
        }
    }
}

}  // namespace

void drawUnitQuad()
{
    glBindTexture(GL_TEXTURE_2D, illumTexture);
    glNormal3f(0, 0, 1);
    drawQuad({
        {0, 0, -1, -1, 0},
        {1, 0, 1, -1, 0},
        {1, 1, 1, 1, 0},
        {0, 1, -1, 1, 0},
    });
}

void stepMeshWobble()
{
    production.wobblePhase += production.frameDelta * (spaceDown() ? wobbleFastPerSecond : wobbleSlowPerSecond);
}

void MeshWobble()
{
    glEnable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glEnable(GL_LIGHTING);

    if (!meshObject) return;
    MeshObject& mesh = *meshObject;
    deformMesh(mesh, std::fabs(5 * std::cos(production.wobblePhase)) + 1,
               std::fabs(5 * std::sin(production.wobblePhase)) + 1);
    mesh.renderMode = spaceDown() ? RenderMode::Wireframe : RenderMode::Solid;

    glTranslatef(0.5f, 0.25f, -2.5f);
    glRotatef(production.spinAngle, 1, 1, 1);
    glScalef(1, 0.5f, 0.5f);
    // Like the six faces of a cube: four turns about z, two about x. RenderAt keeps the matrix.
    mesh.RenderAt(0, 0, 0, 1, 1, 1, 0, 0, 180);
    mesh.RenderAt(0, 0, 0, 1, 1, 1, 0, 0, 90);
    mesh.RenderAt(0, 0, 0, 1, 1, 1, 0, 0, 0);
    mesh.RenderAt(0, 0, 0, 1, 1, 1, 0, 0, 270);
    mesh.RenderAt(0, 0, 0, 1, 1, 1, 0, 270, 0);
    mesh.RenderAt(0, 0, 0, 1, 1, 1, 0, 90, 0);
}

void QuadGrid()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    // No depth test: every quad glows over the ones drawn before it, far to near.
    glDisable(GL_DEPTH_TEST);

    const float spread = spaceDown() ? 0.07f : 0.0f;
    const float tiltDegrees = spread * 50;
    for (int i = 0; i < 5; ++i) {
        const float x = float(i - 2) * spread + float(i - 2);
        for (int j = 0; j < 5; ++j) {
            const float y = float(j - 2) * spread + float(j - 2);
            for (int k = 0; k < 5; ++k) {
                glLoadIdentity();
                glRotatef(tiltDegrees, 1, 0, 0);
                glTranslatef(x, y, float(k - 6));
                glRotatef(production.spinAngle, 0, 0, 1);
                glScalef(0.6f, 0.6f, 0.6f);
                drawUnitQuad();
            }
        }
    }
}

void stepSpinningLogo() { production.logoAngle += production.frameDelta * logoDegreesPerSecond; }

void SpinningLogo()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();

    glDisable(GL_LIGHTING);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    if (spaceDown()) {
        // The plate goes down opaque; the square, blended again below, then works on it.
        glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR);
        glDisable(GL_BLEND);
    }
    glTranslatef(-0.6f, 0, -5);

    glBindTexture(GL_TEXTURE_2D, logoTexture);
    drawQuad({
        {0, 0, -2, 0.75f, 0},
        {1, 0, 2, 0.75f, 0},
        {1, 1, 2, -0.75f, 0},
        {0, 1, -2, -0.75f, 0},
    });

    glRotatef(production.logoAngle, 0, 0, 1);
    glBindTexture(GL_TEXTURE_2D, logoTexture);
    glEnable(GL_BLEND);
    drawQuad({
        {0, 0, -3, 3, 0},
        {1, 0, 3, 3, 0},
        {1, 1, 3, -3, 0},
        {0, 1, -3, -3, 0},
    });
}
