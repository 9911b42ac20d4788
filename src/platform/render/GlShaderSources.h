#pragma once
// The GLSL bodies of the 3D programs (lit surfaces in variants, shadow depth, sky, particles);
// GlShader prepends the version line, GlRenderer the variant's defines.
namespace ty::shaders {

extern const char* const kLitVs;
extern const char* const kLitFs;
extern const char* const kDepthVs;
extern const char* const kDepthFs;
extern const char* const kSkyVs;
extern const char* const kSkyFs;
extern const char* const kParticleVs;
extern const char* const kParticleFs;

}  // namespace ty::shaders
