#include <mireluneoverlays/Lumaglaze/ThinkingGlowRenderer.h>

#include <mireluneoverlays/Lumaglaze/ThinkingGlowShaderSource.h>

#include <base/Regex.h>

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QOpenGLShaderProgram>
#include <QOpenGLVertexArrayObject>

#include <cstring>

namespace mireluneoverlays {

namespace {

using Code = ThinkingGlowRendererError::Code;

constexpr const char* vertexFunction = "thinkingGlowFullscreenTriangle";
constexpr const char* fragmentFunction = "thinkingGlowFragment";
// std140 rounds a block up to whole vec4s: the 40 bytes of the layout live in 48.
constexpr int uniformBufferSize = 48;

void requireFunction(const std::string& source, const char* name) {
    if (!base::Regex(std::string("\\b") + name + "\\s*\\(").contains(source))
        throw ThinkingGlowRendererError(Code::shaderFunctionUnavailable, std::string("The shader has no function ") + name + ".");
}

QByteArray stage(const char* define, const std::string& source, const char* main) {
    return QByteArray("#version 330 core\n#define ") + define + "\n" + QByteArray::fromStdString(source) + "\n" + main;
}

}  // namespace

struct ThinkingGlowRenderer::Impl {
    QOffscreenSurface surface;
    QOpenGLContext context;
    std::unique_ptr<QOpenGLShaderProgram> program;
    std::unique_ptr<QOpenGLVertexArrayObject> triangle;
    std::unique_ptr<QOpenGLFramebufferObject> framebuffer;
    GLuint uniforms = 0;

    ~Impl() {
        if (!context.makeCurrent(&surface)) return;
        framebuffer.reset();
        triangle.reset();
        program.reset();
        if (uniforms) context.extraFunctions()->glDeleteBuffers(1, &uniforms);
        context.doneCurrent();
    }
};

ThinkingGlowRenderer::ThinkingGlowRenderer(const std::filesystem::path& shaderPath) : impl_(std::make_unique<Impl>()) {
    const std::string source = ThinkingGlowShaderSource::load(shaderPath);
    requireFunction(source, vertexFunction);
    requireFunction(source, fragmentFunction);

    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    impl_->context.setFormat(format);
    impl_->surface.setFormat(format);
    impl_->surface.create();
    if (!impl_->context.create() || !impl_->surface.isValid() || !impl_->context.makeCurrent(&impl_->surface) ||
        impl_->context.format().version() < qMakePair(3, 3))
        throw ThinkingGlowRendererError(Code::commandQueueUnavailable, "No OpenGL 3.3 context is available.");

    auto program = std::make_unique<QOpenGLShaderProgram>();
    const bool built =
        program->addShaderFromSourceCode(QOpenGLShader::Vertex, stage("THINKING_GLOW_VERTEX", source,
                                                                      "void main() { gl_Position = thinkingGlowFullscreenTriangle(gl_VertexID); }\n")) &&
        program->addShaderFromSourceCode(QOpenGLShader::Fragment,
                                         stage("THINKING_GLOW_FRAGMENT", source,
                                               "out vec4 fragColor;\nvoid main() { fragColor = thinkingGlowFragment(gl_FragCoord.xy); }\n")) &&
        program->link();
    if (!built) {
        const std::string log = program->log().toStdString();
        impl_->context.doneCurrent();
        throw ThinkingGlowRendererError(Code::shaderCompilationFailed, "The glow shader does not compile: " + log);
    }
    QOpenGLExtraFunctions* gl = impl_->context.extraFunctions();
    const GLuint block = gl->glGetUniformBlockIndex(program->programId(), "ThinkingGlowUniforms");
    if (block == GL_INVALID_INDEX) throw ThinkingGlowRendererError(Code::shaderFunctionUnavailable, "The shader has no ThinkingGlowUniforms block.");
    gl->glUniformBlockBinding(program->programId(), block, 0);
    gl->glGenBuffers(1, &impl_->uniforms);
    gl->glBindBuffer(GL_UNIFORM_BUFFER, impl_->uniforms);
    gl->glBufferData(GL_UNIFORM_BUFFER, uniformBufferSize, nullptr, GL_DYNAMIC_DRAW);
    impl_->program = std::move(program);
    impl_->triangle = std::make_unique<QOpenGLVertexArrayObject>();
    impl_->triangle->create();
    impl_->context.doneCurrent();
}

ThinkingGlowRenderer::~ThinkingGlowRenderer() = default;

QImage ThinkingGlowRenderer::render(const ThinkingGlowUniforms& uniforms, QSize pixelSize) {
    if (pixelSize.isEmpty() || !impl_->context.makeCurrent(&impl_->surface)) return {};
    QOpenGLExtraFunctions* gl = impl_->context.extraFunctions();
    if (!impl_->framebuffer || impl_->framebuffer->size() != pixelSize)
        impl_->framebuffer = std::make_unique<QOpenGLFramebufferObject>(pixelSize, QOpenGLFramebufferObject::NoAttachment, GL_TEXTURE_2D, GL_RGBA8);
    impl_->framebuffer->bind();
    gl->glViewport(0, 0, pixelSize.width(), pixelSize.height());
    gl->glDisable(GL_BLEND);
    gl->glClearColor(0, 0, 0, 0);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    unsigned char block[uniformBufferSize] = {};
    std::memcpy(block, &uniforms, sizeof uniforms);
    gl->glBindBuffer(GL_UNIFORM_BUFFER, impl_->uniforms);
    gl->glBufferSubData(GL_UNIFORM_BUFFER, 0, uniformBufferSize, block);
    gl->glBindBufferBase(GL_UNIFORM_BUFFER, 0, impl_->uniforms);
    impl_->program->bind();
    impl_->triangle->bind();
    gl->glDrawArrays(GL_TRIANGLES, 0, 3);
    impl_->triangle->release();
    impl_->program->release();
    QImage frame = impl_->framebuffer->toImage();
    impl_->framebuffer->release();
    impl_->context.doneCurrent();
    return frame;
}

}  // namespace mireluneoverlays
