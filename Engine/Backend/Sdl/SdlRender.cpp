/*
 * Draws and clears are queued rather than sent to OpenGL at once, and Flush later runs them in
 * order, leaving out colour work that a later opaque draw would cover. Draw copies the caller's
 * vertices and indices into shared arrays, and each queued command keeps offsets into them. During
 * a flush, ApplyState turns a DrawState into GL state and uniforms, using UseProgramFor to find or
 * link the matching program, and ExecuteDraw uploads the geometry and draws it. Operations that
 * change a texture, the viewport or the target, or that read the picture, flush first so that
 * queued work sees the old state. Init must succeed before drawing, with a current GL context.
 */
#include "Backend/Sdl/SdlRender.h"

#include <epoxy/gl.h>

#include <cstring>

#include "Backend/Sdl/FragmentPlan.h"

#include "qvxcore/Log.h"

namespace kest::backend {

namespace {

// Lighting is worked out per vertex as emissive plus ambient, plus the directional light when it
// is on, with alpha taken from the diffuse colour. A near-zero normal becomes zero, so it gets no
// directional light instead of dividing by its length. Mode 1 texture coordinates enter the matrix
// as (u, v, 1, 0), so the third column acts as the translation. The depth line maps 0 to -w, w/2
// to 0 and w to w.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uWorld;
uniform mat4 uView;
uniform mat4 uProj;
uniform mat4 uTex0;
uniform mat4 uTex1;
uniform int uTexMode0;  // 0 plain, 1 transformed, 2 camera space transformed
uniform int uTexMode1;
uniform int uLighting;
uniform int uVertexColor;
uniform int uLightOn;
uniform vec4 uMatDiffuse;
uniform vec4 uMatAmbient;
uniform vec4 uMatEmissive;
uniform vec4 uAmbient;
uniform vec4 uLightDiffuse;
uniform vec4 uLightAmbient;
uniform vec3 uLightDir;
out vec4 vColor;
out vec2 vUv0;
out vec2 vUv1;
vec2 texCoord(int mode, mat4 m, vec4 camPos) {
  if (mode == 0) return aUv;
  vec4 src = mode == 2 ? vec4(camPos.xyz, 1.0) : vec4(aUv, 1.0, 0.0);
  return (m * src).xy;
}
void main() {
  // Row-vector matrices arrive as their transposes, so they apply from the left.
  vec4 world = uWorld * vec4(aPos, 1.0);
  vec4 cam = uView * world;
  vec4 clip = uProj * cam;
  // Depth runs 0..w in the game's projection; GL wants -w..w.
  clip.z = 2.0 * clip.z - clip.w;
  gl_Position = clip;
  if (uLighting != 0) {
    vec4 diffuse = uVertexColor != 0 ? aColor : uMatDiffuse;
    vec3 n = mat3(uWorld) * aNormal;
    n = length(n) > 1e-6 ? normalize(n) : vec3(0.0);
    vec3 c = uMatEmissive.rgb + uMatAmbient.rgb * uAmbient.rgb;
    if (uLightOn != 0) {
      c += uMatAmbient.rgb * uLightAmbient.rgb;
      c += diffuse.rgb * uLightDiffuse.rgb * max(dot(n, -normalize(uLightDir)), 0.0);
    }
    vColor = vec4(clamp(c, 0.0, 1.0), diffuse.a);
  } else {
    vColor = uVertexColor != 0 ? aColor : vec4(1.0);
  }
  vUv0 = texCoord(uTexMode0, uTex0, cam);
  vUv1 = texCoord(uTexMode1, uTex1, cam);
}
)";

// Where the uniforms of the vertex program and of every fragment program
// are; a fragment program lacks those its choices made constant (-1, which
// GL ignores).
enum Loc {
  L_WORLD,
  L_VIEW,
  L_PROJ,
  L_TEX0,
  L_TEX1,
  L_TEXMODE0,
  L_TEXMODE1,
  L_LIGHTING,
  L_VERTEXCOLOR,
  L_LIGHTON,
  L_MATDIFFUSE,
  L_MATAMBIENT,
  L_MATEMISSIVE,
  L_AMBIENT,
  L_LIGHTDIFFUSE,
  L_LIGHTAMBIENT,
  L_LIGHTDIR,
  // The vertex shader has none of the uniforms from here to the end.
  L_SAMPLER0,
  L_SAMPLER1,
  L_FACTOR,
  L_ALPHAREF,
  L_COUNT
};
// The order must match Loc entry for entry, because UseProgramFor looks up kLocNames[i] and stores
// the location at index i. An entry added to one must be added to the other at the same place.
const char* kLocNames[L_COUNT] = {
    "uWorld",        "uView",         "uProj",     "uTex0",       "uTex1",       "uTexMode0",    "uTexMode1",
    "uLighting",     "uVertexColor",  "uLightOn",  "uMatDiffuse", "uMatAmbient", "uMatEmissive", "uAmbient",
    "uLightDiffuse", "uLightAmbient", "uLightDir", "uSampler0",   "uSampler1",   "uFactor",      "uAlphaRef"};

// Program::loc and mLoc are both arrays of 32 ints, copied whole when the program changes, so a
// longer list would write past their ends.
static_assert(L_COUNT <= 32, "a program keeps 32 uniform locations");

// Programs kept linked; a scene uses a handful of stage combinations.
constexpr size_t kMaxPrograms = 48;

// Returns 0 after logging the driver's message when the source does not compile, so callers only
// have to test the result. The caller owns a shader that is returned.
unsigned Compile(GLenum kind, const char* src) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
    KEST_LOG_ERROR(L"Shader compile: %hs", log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLenum GlBlend(BlendFactor f) {
  switch (f) {
    case BlendFactor::Zero:
      return GL_ZERO;
    case BlendFactor::One:
      return GL_ONE;
    case BlendFactor::SrcColor:
      return GL_SRC_COLOR;
    case BlendFactor::InvSrcColor:
      return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SrcAlpha:
      return GL_SRC_ALPHA;
    case BlendFactor::InvSrcAlpha:
      return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DestAlpha:
      return GL_DST_ALPHA;
    case BlendFactor::InvDestAlpha:
      return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::DestColor:
      return GL_DST_COLOR;
    case BlendFactor::InvDestColor:
      return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::SrcAlphaSat:
      return GL_SRC_ALPHA_SATURATE;
  }
  // Reached only by a value outside the listed factors.
  return GL_ONE;
}

GLenum GlCompare(CompareFunc f) {
  switch (f) {
    case CompareFunc::Never:
      return GL_NEVER;
    case CompareFunc::Less:
      return GL_LESS;
    case CompareFunc::Equal:
      return GL_EQUAL;
    case CompareFunc::LessEqual:
      return GL_LEQUAL;
    case CompareFunc::Greater:
      return GL_GREATER;
    case CompareFunc::NotEqual:
      return GL_NOTEQUAL;
    case CompareFunc::GreaterEqual:
      return GL_GEQUAL;
    case CompareFunc::Always:
      return GL_ALWAYS;
  }
  return GL_ALWAYS;
}

// The type changes how vertices are grouped, not how many are passed: six vertices make two
// triangles as a list but four as a strip or a fan.
GLenum GlPrimitive(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::PointList:
      return GL_POINTS;
    case PrimitiveType::LineList:
      return GL_LINES;
    case PrimitiveType::LineStrip:
      return GL_LINE_STRIP;
    case PrimitiveType::TriangleList:
      return GL_TRIANGLES;
    case PrimitiveType::TriangleStrip:
      return GL_TRIANGLE_STRIP;
    case PrimitiveType::TriangleFan:
      return GL_TRIANGLE_FAN;
  }
  return GL_TRIANGLES;
}

// Unpacks ARGB into R, G, B, A order in the range 0 to 1. For example 0x80FF4000 gives 1.0, 0.251,
// 0.0 and 0.502.
void Color4(const uint32_t argb, float out[4]) {
  out[0] = float((argb >> 16) & 0xFF) / 255.0f;
  out[1] = float((argb >> 8) & 0xFF) / 255.0f;
  out[2] = float(argb & 0xFF) / 255.0f;
  out[3] = float(argb >> 24) / 255.0f;
}

// Packs the filter and the two wrap choices into 0 to 7. Linear with only V clamped is 4 + 1 = 5.
// Init decodes the same bits when it fills mSamplers, so the two must change together.
int SamplerIndex(const StageState& s) { return (s.linear ? 4 : 0) | (s.clampU ? 2 : 0) | (s.clampV ? 1 : 0); }

}  // namespace

// Release makes GL calls if anything was created, so the context must still be current when the
// object is destroyed.
SdlRender::~SdlRender() { Release(); }

// On a device that is already set up this only resizes the target. If a step fails, mReady stays
// false and what was created so far is left for Release to delete.
bool SdlRender::Init(int width, int height) {
  if (mReady) {
    Resize(width, height);
    return true;
  }
  mVertexShader = Compile(GL_VERTEX_SHADER, kVertexShader);
  if (!mVertexShader) return false;
  // The plainest program (vertex colour only) must link, or nothing can.
  if (!UseProgramFor(DrawState{})) return false;

  glGenVertexArrays(1, &mVao);
  glBindVertexArray(mVao);
  glGenBuffers(1, &mVbo);
  glGenBuffers(1, &mIbo);
  // Each attribute pointer set below remembers the buffer bound here, and the vertex array also
  // remembers the index buffer. Later draws can therefore give these buffers new storage under the
  // same names without describing the layout again.
  glBindBuffer(GL_ARRAY_BUFFER, mVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIbo);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  // ARGB in a little-endian word is B, G, R, A in memory.
  glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));

  // Filtering and wrapping live in eight sampler objects, one for each combination, so one texture
  // can be drawn with different settings without changing the texture itself.
  glGenSamplers(8, mSamplers);
  for (int i = 0; i < 8; ++i) {
    bool linear = i & 4;
    glSamplerParameteri(mSamplers[i], GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(mSamplers[i], GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(mSamplers[i], GL_TEXTURE_WRAP_S, (i & 2) ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    glSamplerParameteri(mSamplers[i], GL_TEXTURE_WRAP_T, (i & 1) ? GL_CLAMP_TO_EDGE : GL_REPEAT);
  }
  // Bound in place of a missing texture, so that a stage with texture 0 samples opaque white.
  const uint8_t white[4] = {255, 255, 255, 255};
  mWhiteTex = CreateTexture(1, 1, white);
  if (!MakeTarget(width, height)) return false;
  mReady = true;
  // Nothing has been applied to this context yet, so the first draw must take the full path in
  // ApplyState.
  mLastValid = false;
  return true;
}

// Builds the off-screen colour texture and depth-stencil buffer that everything is drawn into. A
// request for the current size keeps the existing target and its contents; a new size replaces
// both, and the new contents are undefined until cleared or drawn. On success with a new target it
// stays bound and the viewport covers it.
bool SdlRender::MakeTarget(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (mFbo && width == mWidth && height == mHeight) return true;
  if (mFbo) glDeleteFramebuffers(1, &mFbo);
  if (mColorTex) glDeleteTextures(1, &mColorTex);
  if (mDepthRb) glDeleteRenderbuffers(1, &mDepthRb);
  mWidth = width;
  mHeight = height;
  glGenTextures(1, &mColorTex);
  glBindTexture(GL_TEXTURE_2D, mColorTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenRenderbuffers(1, &mDepthRb);
  glBindRenderbuffer(GL_RENDERBUFFER, mDepthRb);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glGenFramebuffers(1, &mFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, mFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mColorTex, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, mDepthRb);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    KEST_LOG_ERROR(L"Frame buffer %i x %i incomplete", width, height);
    return false;
  }
  glViewport(0, 0, width, height);
  mViewportFull = true;
  return true;
}

// Queued work is dropped, not drawn. The early return keeps a repeated call, or the destruction of
// a device that was never set up, from making GL calls.
void SdlRender::Release() {
  mQueue.clear();
  mQueuedVertices.clear();
  mQueuedIndices.clear();
  if (mPrograms.empty() && !mVertexShader && !mFbo) return;
  if (mWhiteTex) glDeleteTextures(1, &mWhiteTex);
  glDeleteSamplers(8, mSamplers);
  if (mVbo) glDeleteBuffers(1, &mVbo);
  if (mIbo) glDeleteBuffers(1, &mIbo);
  if (mVao) glDeleteVertexArrays(1, &mVao);
  if (mFbo) glDeleteFramebuffers(1, &mFbo);
  if (mColorTex) glDeleteTextures(1, &mColorTex);
  if (mDepthRb) glDeleteRenderbuffers(1, &mDepthRb);
  // A program in use is only marked for deletion, so it is taken out of use first.
  glUseProgram(0);
  for (const Program& p : mPrograms)
    if (p.id) glDeleteProgram(p.id);
  mPrograms.clear();
  mCurrent = -1;
  if (mVertexShader) glDeleteShader(mVertexShader);
  // Clearing the names and buffer sizes lets a later Init start afresh: MakeTarget sees no frame
  // buffer to keep, and the first draw allocates new vertex storage.
  mWhiteTex = mVbo = mIbo = mVao = mFbo = mColorTex = mDepthRb = mVertexShader = 0;
  mVboSize = mIboSize = 0;
  std::memset(mSamplers, 0, sizeof mSamplers);
  mReady = false;
}

// The queued commands were meant for the old target, so they run before it is replaced.
void SdlRender::Resize(int width, int height) {
  if (!mReady) return;
  Flush();
  MakeTarget(width, height);
}

// Returns 0 for an empty size, which drawing treats as no texture. It does not need mReady,
// because Init uses it for the white texture before the device is ready. With null pixels GL
// allocates the storage but leaves its contents undefined.
unsigned SdlRender::CreateTexture(int width, int height, const uint8_t* rgba) {
  if (width <= 0 || height <= 0) return 0;
  Flush();
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // Only level 0 exists. Limiting the range to it keeps the texture complete without mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  return id;
}

bool SdlRender::UpdateTexture(unsigned id, int width, int height, const uint8_t* rgba) {
  Flush();  // the draws waiting to be made show the texture as it was
  // GL is asked whether the name is a live texture, so 0 or a deleted id gives false. The upload
  // below specifies the storage anew, so the size may differ from the one the texture was created
  // with.
  if (!id || !glIsTexture(id)) return false;
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return true;
}

void SdlRender::DeleteTexture(unsigned id) {
  if (!id) return;
  // Queued draws hold texture ids, not the textures, so they must be made while this one still
  // exists.
  Flush();
  GLuint t = id;
  glDeleteTextures(1, &t);
}

// Commands do not record a viewport. Flushing before the change means that everything in the queue
// at one time shares one viewport, which Flush relies on when it looks for a covering draw. With a
// target 600 high, y = 100 and height = 200 become a GL origin of 600 - 300 = 300.
void SdlRender::SetViewport(int x, int y, int width, int height) {
  if (!mReady) return;
  Flush();
  // The game counts rows from the top; GL from the bottom.
  glViewport(x, mHeight - (y + height), width, height);
  // Reaching past the edges still counts as full, since what matters is that no pixel of the
  // target is left outside.
  mViewportFull = x <= 0 && y <= 0 && x + width >= mWidth && y + height >= mHeight;
}

// A clear is queued like a draw, to keep its place among the draws and to let Flush drop its
// colour part when a later draw covers it.
void SdlRender::Clear(bool color, bool depth, uint32_t argb, float z) {
  if (!mReady || !(color || depth)) return;
  Command c;
  c.clear = true;
  c.color = color;
  c.depth = depth;
  c.argb = argb;
  c.z = z;
  mQueue.push_back(c);
}

void SdlRender::ExecuteClear(bool color, bool depth, uint32_t argb, float z) {
  glBindFramebuffer(GL_FRAMEBUFFER, mFbo);
  GLbitfield bits = 0;
  if (color) {
    float c[4];
    Color4(argb, c);
    glClearColor(c[0], c[1], c[2], c[3]);
    // glClear obeys the write masks and the scissor test. A preceding draw may have turned colour
    // or depth writes off, so they are turned on here, or the clear would leave those pixels
    // alone.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    glClearDepth(z);
    glDepthMask(GL_TRUE);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  glDisable(GL_SCISSOR_TEST);
  if (bits) glClear(bits);
  // The masks may no longer match mLast, so the next draw must set its whole state again.
  mLastValid = false;
}

// Binds the target, program and vertex array again and forgets the last state, so the frame's
// first draw does not depend on what other GL code left bound.
void SdlRender::BeginFrame() {
  if (!mReady) return;
  Flush();
  glBindFramebuffer(GL_FRAMEBUFFER, mFbo);
  if (mCurrent >= 0) glUseProgram(mPrograms[size_t(mCurrent)].id);
  glBindVertexArray(mVao);
  mLastValid = false;
}

void SdlRender::EndFrame() {
  if (!mReady) return;
  Flush();
  glFlush();
}

void SdlRender::Flush() {
  if (mQueue.empty()) return;
  // A draw that paints the whole viewport opaquely hides every colour made
  // before it: on a software renderer each of those pixels costs as much as
  // a visible one. What came before it and still matters is the depth.
  size_t cover = 0;
  // The search runs from the newest command back, because the latest covering draw hides the most.
  // It is skipped for a partial viewport, where a draw that fills the viewport still leaves
  // earlier pixels visible around it. If nothing covers, cover stays 0 and no command counts as
  // hidden.
  if (mViewportFull)
    for (size_t i = mQueue.size(); i-- > 0;) {
      const Command& c = mQueue[i];
      if (!c.clear &&
          FragmentPlan::CoversViewport(c.state, c.type, &mQueuedVertices[c.firstVertex], c.vertexCount,
                                       c.indexCount ? &mQueuedIndices[c.firstIndex] : nullptr, c.indexCount)) {
        cover = i;
        break;
      }
    }
  // Take a queue of a colour and depth clear, a draw that tests and writes depth, a covering draw
  // and a sprite. Here cover is 2: the clear runs for depth only, the first draw still runs for
  // its depth, and the last two run normally. A hidden draw that does not both test and write
  // depth is skipped, since GL writes depth only while the test is enabled.
  for (size_t i = 0; i < mQueue.size(); ++i) {
    const Command& c = mQueue[i];
    const bool hidden = i < cover;
    if (c.clear) {
      if (!hidden || c.depth) ExecuteClear(c.color && !hidden, c.depth, c.argb, c.z);
    } else if (!hidden || (c.state.depthTest && c.state.depthWrite)) {
      ExecuteDraw(c.state, c.type, &mQueuedVertices[c.firstVertex], c.vertexCount,
                  c.indexCount ? &mQueuedIndices[c.firstIndex] : nullptr, c.indexCount);
    }
  }
  // The three are emptied together, because the offsets in the commands only make sense with these
  // arrays.
  mQueue.clear();
  mQueuedVertices.clear();
  mQueuedIndices.clear();
}

// Looks for the key among the linked programs and builds one if it is new. On success mCurrent and
// mLoc describe the program in use. A failed build is kept too, with id 0, so the same combination
// is not compiled and logged again at every draw while it stays in the cache.
bool SdlRender::UseProgramFor(const DrawState& s) {
  const uint64_t key = FragmentPlan::Key(s);
  ++mUseCount;
  for (size_t i = 0; i < mPrograms.size(); ++i) {
    Program& p = mPrograms[i];
    if (p.key != key) continue;
    p.used = mUseCount;
    if (!p.id) return false;  // it failed to build; said once
    if (mCurrent != int(i)) {
      glUseProgram(p.id);
      mCurrent = int(i);
      std::memcpy(mLoc, p.loc, sizeof p.loc);
    }
    return true;
  }
  Program p;
  p.key = key;
  p.used = mUseCount;
  const std::string source = FragmentPlan::Source(key);
  if (GLuint fs = Compile(GL_FRAGMENT_SHADER, source.c_str())) {
    p.id = glCreateProgram();
    glAttachShader(p.id, mVertexShader);
    glAttachShader(p.id, fs);
    glLinkProgram(p.id);
    // Once linked, the program no longer needs its shaders. The vertex shader is kept for the next
    // program, while the fragment shader is deleted.
    glDetachShader(p.id, mVertexShader);
    glDetachShader(p.id, fs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[1024] = {};
      glGetProgramInfoLog(p.id, sizeof log - 1, nullptr, log);
      KEST_LOG_ERROR(L"Shader link: %hs", log);
      glDeleteProgram(p.id);
      p.id = 0;
    }
  }
  if (p.id) {
    for (int i = 0; i < L_COUNT; ++i) p.loc[i] = glGetUniformLocation(p.id, kLocNames[i]);
    // Uniform values can be set this way only on the program in use. The sampler units never
    // change, so setting them once at link time is enough.
    glUseProgram(p.id);
    glUniform1i(p.loc[L_SAMPLER0], 0);
    glUniform1i(p.loc[L_SAMPLER1], 1);
  }
  if (mPrograms.size() >= kMaxPrograms) {
    // The least recently used one goes (never the one in use: it was used last).
    size_t oldest = 0;
    for (size_t i = 1; i < mPrograms.size(); ++i)
      if (mPrograms[i].used < mPrograms[oldest].used) oldest = i;
    if (mPrograms[oldest].id) glDeleteProgram(mPrograms[oldest].id);
    mPrograms.erase(mPrograms.begin() + std::ptrdiff_t(oldest));
  }
  mPrograms.push_back(p);
  if (!p.id) {
    // Back to the program in use, which the erase may have moved.
    mCurrent = -1;
    return false;
  }
  mCurrent = int(mPrograms.size() - 1);
  std::memcpy(mLoc, p.loc, sizeof p.loc);
  return true;
}

bool SdlRender::ApplyState(const DrawState& s) {
  // Sprites mostly change only the world matrix between draws.
  const size_t matrices = offsetof(DrawState, blend);
  // The fields from blend on are compared as raw bytes, so a difference in padding merely leads to
  // the longer path below. When they match, the program and its other uniforms still hold, and
  // only changed matrices are sent.
  if (mLastValid && std::memcmp(reinterpret_cast<const char*>(&s) + matrices,
                                reinterpret_cast<const char*>(&mLast) + matrices, sizeof s - matrices) == 0) {
    if (std::memcmp(s.world, mLast.world, sizeof s.world) != 0) glUniformMatrix4fv(mLoc[L_WORLD], 1, GL_FALSE, s.world);
    if (std::memcmp(s.view, mLast.view, sizeof s.view) != 0 || std::memcmp(s.proj, mLast.proj, sizeof s.proj) != 0) {
      glUniformMatrix4fv(mLoc[L_VIEW], 1, GL_FALSE, s.view);
      glUniformMatrix4fv(mLoc[L_PROJ], 1, GL_FALSE, s.proj);
    }
    std::memcpy(mLast.world, s.world, sizeof s.world);
    std::memcpy(mLast.view, s.view, sizeof s.view);
    std::memcpy(mLast.proj, s.proj, sizeof s.proj);
    return true;
  }
  // Uniform values belong to a program, so after a possible switch everything below is sent again
  // rather than compared with mLast. On failure mLastValid is cleared and the caller skips the
  // draw.
  if (!UseProgramFor(s)) {
    mLastValid = false;
    return false;
  }
  if (s.blend) {
    glEnable(GL_BLEND);
    glBlendFunc(GlBlend(s.srcBlend), GlBlend(s.destBlend));
  } else {
    glDisable(GL_BLEND);
  }
  if (s.depthTest) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GlCompare(s.depthFunc));
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
  GLboolean cw = s.colorWrite ? GL_TRUE : GL_FALSE;
  glColorMask(cw, cw, cw, cw);
  if (s.cull == CullMode::None) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    // Drop the triangles with the named winding on screen.
    glFrontFace(s.cull == CullMode::CounterClockwise ? GL_CW : GL_CCW);
    glCullFace(GL_BACK);
  }
  glUniformMatrix4fv(mLoc[L_WORLD], 1, GL_FALSE, s.world);
  glUniformMatrix4fv(mLoc[L_VIEW], 1, GL_FALSE, s.view);
  glUniformMatrix4fv(mLoc[L_PROJ], 1, GL_FALSE, s.proj);
  for (int i = 0; i < 2; ++i) {
    const StageState& st = s.stage[i];
    // Camera-space coordinates give mode 2 whatever the count is. Otherwise a count of 2 or more
    // gives mode 1, and a lower one gives mode 0, which passes the vertex's own coordinates
    // through and ignores the matrix.
    int mode = st.transformCount >= 2 ? (st.texCoordCameraPos ? 2 : 1) : (st.texCoordCameraPos ? 2 : 0);
    glUniformMatrix4fv(mLoc[i ? L_TEX1 : L_TEX0], 1, GL_FALSE, st.texMatrix);
    glUniform1i(mLoc[i ? L_TEXMODE1 : L_TEXMODE0], mode);
    glActiveTexture(GL_TEXTURE0 + i);
    glBindTexture(GL_TEXTURE_2D, st.texture ? st.texture : mWhiteTex);
    glBindSampler(i, mSamplers[SamplerIndex(st)]);
  }
  glUniform1i(mLoc[L_LIGHTING], s.lighting ? 1 : 0);
  glUniform1i(mLoc[L_VERTEXCOLOR], s.vertexHasColor ? 1 : 0);
  glUniform1i(mLoc[L_LIGHTON], s.lightOn ? 1 : 0);
  glUniform4fv(mLoc[L_MATDIFFUSE], 1, s.materialDiffuse);
  glUniform4fv(mLoc[L_MATAMBIENT], 1, s.materialAmbient);
  glUniform4fv(mLoc[L_MATEMISSIVE], 1, s.materialEmissive);
  glUniform4fv(mLoc[L_AMBIENT], 1, s.ambient);
  glUniform4fv(mLoc[L_LIGHTDIFFUSE], 1, s.lightDiffuse);
  glUniform4fv(mLoc[L_LIGHTAMBIENT], 1, s.lightAmbient);
  glUniform3fv(mLoc[L_LIGHTDIR], 1, s.lightDir);
  float f[4];
  Color4(s.textureFactor, f);
  glUniform4fv(mLoc[L_FACTOR], 1, f);
  glUniform1f(mLoc[L_ALPHAREF], s.alphaRef);
  mLast = s;
  mLastValid = true;
  return true;
}

// The arrays are copied, so the caller may reuse them as soon as this returns. Null or empty
// indices leave indexCount at 0, which later means the vertices are drawn in order.
void SdlRender::Draw(const DrawState& state, PrimitiveType type, const Vertex* vertices, int vertexCount,
                     const uint32_t* indices, int indexCount) {
  if (!mReady || !vertices || vertexCount <= 0) return;
  // A draw that cannot change the frame costs the software renderer every
  // pixel it covers all the same: it is left out.
  if (FragmentPlan::ChangesNothing(state, vertices, vertexCount)) return;
  // The draw waits with the frame's others until something needs the
  // picture, so that draws hidden by a later one are never made.
  Command c;
  c.state = state;
  c.type = type;
  c.firstVertex = mQueuedVertices.size();
  c.vertexCount = vertexCount;
  mQueuedVertices.insert(mQueuedVertices.end(), vertices, vertices + vertexCount);
  if (indices && indexCount > 0) {
    c.firstIndex = mQueuedIndices.size();
    c.indexCount = indexCount;
    mQueuedIndices.insert(mQueuedIndices.end(), indices, indices + indexCount);
  }
  mQueue.push_back(c);
}

// The geometry goes to the start of the buffers, so the indices count from this draw's own first
// vertex and need no offset. It does not bind the frame buffer, so the target must already be
// bound.
void SdlRender::ExecuteDraw(const DrawState& state, PrimitiveType type, const Vertex* vertices, int vertexCount,
                            const uint32_t* indices, int indexCount) {
  if (!ApplyState(state)) return;
  size_t vbytes = size_t(vertexCount) * sizeof(Vertex);
  glBindBuffer(GL_ARRAY_BUFFER, mVbo);
  // Growing to twice the need avoids a new allocation for each slightly larger draw: a first draw
  // of 100 vertices makes room for 200, and later ones up to 200 reuse it.
  if (vbytes > mVboSize) {
    mVboSize = vbytes * 2;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mVboSize), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vbytes), vertices);
  if (indices && indexCount > 0) {
    size_t ibytes = size_t(indexCount) * sizeof(uint32_t);
    if (ibytes > mIboSize) {
      mIboSize = ibytes * 2;
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mIboSize), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ibytes), indices);
    glDrawElements(GlPrimitive(type), indexCount, GL_UNSIGNED_INT, nullptr);
  } else {
    glDrawArrays(GlPrimitive(type), 0, vertexCount);
  }
}

// Makes the queued draws first, so the picture is up to date. The outputs are left alone when the
// device is not ready.
bool SdlRender::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
  if (!mReady) return false;
  Flush();
  width = mWidth;
  height = mHeight;
  std::vector<uint8_t> raw(size_t(width) * height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, mFbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  rgba.resize(raw.size());
  const size_t row = size_t(width) * 4;
  // GL returns the bottom row first, so rows are copied in reverse to put the top one first. With
  // a height of 3, output row 0 comes from raw row 2.
  for (int y = 0; y < height; ++y) std::memcpy(&rgba[size_t(y) * row], &raw[size_t(height - 1 - y) * row], row);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the picture is opaque
  return true;
}

// Copies colour at its own size, without scaling, into the default frame buffer; swapping the
// window's buffers is left to the caller.
void SdlRender::PresentToWindow() {
  if (!mReady) return;
  Flush();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, mFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, mWidth, mHeight, 0, 0, mWidth, mHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Draws do not bind a frame buffer themselves, so without this the next ones would go to the
  // window instead of the target.
  glBindFramebuffer(GL_FRAMEBUFFER, mFbo);
}

}  // namespace kest::backend
