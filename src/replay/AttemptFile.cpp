/*
 * Turns an attempt into the bytes of a replay file and back. EncodeAttempt appends fields through
 * Writer and ends with a checksum; DecodeAttempt takes them through Reader in the same order, so a
 * change to one needs the same change in the other, in the size constants and in the file version.
 * Reader does not check bounds, which is why decoding settles the size and checksum before it
 * reads the body. SaveAttempt and LoadAttempt wrap the two with file access.
 */
#include "replay/AttemptFile.h"

#include <cmath>
#include <cstring>

#include "platform/storage/CrashSafeFile.h"

namespace replay {

namespace {

constexpr char kMagic[4] = {'T', 'Y', 'R', 'P'};
// Magic 4, version 2, zero 2, level 4, truck 4, outcome with its three zero bytes 4, lives 4,
// seconds 4 and three counts 12 make 40 bytes. A frame takes 8 and a step 44. DecodeAttempt
// compares these sums with the real size, so they must follow every change of layout.
constexpr size_t kHeaderBytes = 4 + 2 + 2 + 4 + 4 + 4 + 4 + 4 + 4 * 3;
constexpr size_t kFrameBytes = 2 * 4;
constexpr size_t kStepBytes = 3 * 4 + 4 + 3 * 4 + 4 * 4;
constexpr size_t kChecksumBytes = 8;

uint64_t Fnv1a(const char* p, size_t n) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i) {
        // Without the cast, a byte of 0x80 or more could be sign-extended and change the upper
        // bits of the hash, giving another result where char is signed.
        h ^= static_cast<unsigned char>(p[i]);
        h *= 1099511628211ull;
    }
    return h;
}

class Writer {
public:
    void U8(uint8_t v) { out.push_back(static_cast<char>(v)); }
    void U16(uint16_t v) { Bytes(v, 2); }
    void U32(uint32_t v) { Bytes(v, 4); }
    void U64(uint64_t v) { Bytes(v, 8); }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float f) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        U32(v);
    }
    std::string out;

private:
    // Writes the low byte first by shifting, so the file does not depend on the machine's byte
    // order: 0x0102 in two bytes becomes 02 01.
    void Bytes(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
};

class Reader {
public:
    explicit Reader(const std::string& s, size_t at = 0) : s_(s), at_(at) {}
    // Reads past the end are not caught here; the caller must know that n bytes remain. Each byte
    // is widened to 64 bits before the shift, since the checksum shifts by up to 56.
    uint64_t Bytes(int n) {
        uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(static_cast<unsigned char>(s_[at_ + static_cast<size_t>(i)])) << (8 * i);
        at_ += static_cast<size_t>(n);
        return v;
    }
    uint8_t U8() { return static_cast<uint8_t>(Bytes(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Bytes(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Bytes(4)); }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32() {
        uint32_t v = U32();
        float f;
        std::memcpy(&f, &v, 4);
        return f;
    }

private:
    const std::string& s_;
    size_t at_;
};

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// With the present limits this comes to 8,903,248 bytes. LoadAttempt and Session::LoadBest pass it
// as the read limit, so an oversized file is refused before decoding.
size_t MaxFileBytes() {
    return kHeaderBytes + kMaxFrames * kFrameBytes + kMaxSteps * kStepBytes + kMaxRevives * 4 + kChecksumBytes;
}

std::string EncodeAttempt(const Attempt& a) {
    Writer w;
    for (char c : kMagic) w.U8(static_cast<uint8_t>(c));
    w.U16(kFileVersion);
    w.U16(0);
    w.I32(a.level);
    w.I32(a.truck);
    w.U8(static_cast<uint8_t>(a.outcome));
    w.U8(0);
    w.U8(0);
    w.U8(0);
    w.I32(a.livesLost);
    w.F32(a.seconds);
    w.U32(static_cast<uint32_t>(a.frames.size()));
    w.U32(static_cast<uint32_t>(a.steps.size()));
    w.U32(static_cast<uint32_t>(a.revivesBeforeStep.size()));
    for (const FrameRecord& f : a.frames) {
        w.F32(f.dt);
        w.F32(f.timeScale);
    }
    for (const StepRecord& s : a.steps) {
        w.F32(s.throttle);
        w.F32(s.brake);
        w.F32(s.steer);
        // Packs the switches into one word: handbrake with the engine on gives 1 + 4 = 5.
        w.U32((s.handbrake ? 1u : 0u) | (s.reverse ? 2u : 0u) | (s.engineOn ? 4u : 0u));
        for (int i = 0; i < 3; ++i) w.F32(s.position[i]);
        // The components are written by name, w first, so the file does not depend on how the
        // quaternion lies in memory.
        w.F32(s.rotation.w);
        w.F32(s.rotation.x);
        w.F32(s.rotation.y);
        w.F32(s.rotation.z);
    }
    for (uint32_t r : a.revivesBeforeStep) w.U32(r);
    // The hash is computed before U64 appends anything, so it covers everything but itself.
    w.U64(Fnv1a(w.out.data(), w.out.size()));
    return w.out;
}

bool DecodeAttempt(const std::string& bytes, Attempt& out, std::string& error) {
    // At least 48 bytes must be there, which makes the unchecked header reads below valid.
    if (bytes.size() < kHeaderBytes + kChecksumBytes) {
        error = "truncated: " + std::to_string(bytes.size()) + " bytes is shorter than the header";
        return false;
    }
    if (std::memcmp(bytes.data(), kMagic, 4) != 0) {
        error = "not a replay file (wrong magic)";
        return false;
    }
    Reader r(bytes);
    r.Bytes(4);
    const uint16_t version = r.U16();
    if (version != kFileVersion) {
        error = "replay version " + std::to_string(version) + " is not " + std::to_string(kFileVersion);
        return false;
    }
    r.U16();
    Attempt a;
    a.level = r.I32();
    a.truck = r.I32();
    const uint8_t outcome = r.U8();
    r.Bytes(3);
    a.livesLost = r.I32();
    a.seconds = r.F32();
    const uint32_t frames = r.U32(), steps = r.U32(), revives = r.U32();
    // The counts are limited before they size anything, so a damaged header cannot ask for a huge
    // allocation.
    if (frames > kMaxFrames || steps > kMaxSteps || revives > kMaxRevives) {
        error = "counts over the limits (" + std::to_string(frames) + " frames, " + std::to_string(steps) +
                " steps, " + std::to_string(revives) + " revives)";
        return false;
    }
    // Two frames, one step and no revive give 40 + 16 + 44 + 0 + 8 = 108 bytes. An exact match
    // keeps every later read inside the buffer.
    const size_t expected = kHeaderBytes + frames * kFrameBytes + steps * kStepBytes + revives * 4 + kChecksumBytes;
    if (bytes.size() != expected) {
        error = (bytes.size() < expected ? "truncated: " : "trailing bytes: ") + std::to_string(bytes.size()) +
                " bytes where the counts give " + std::to_string(expected);
        return false;
    }
    const size_t body = expected - kChecksumBytes;
    // A second Reader fetches the checksum at the end, so r stays just behind the counts, where
    // the first frame begins.
    if (Reader(bytes, body).Bytes(static_cast<int>(kChecksumBytes)) != Fnv1a(bytes.data(), body)) {
        error = "checksum mismatch (the file is damaged)";
        return false;
    }
    // The outcome is still a raw byte here and is cast to the enum only once it is known to be in
    // range.
    if (outcome > static_cast<uint8_t>(Outcome::Failed) || a.level < 0 || a.level >= kMaxIndex || a.truck < 0 ||
        a.truck >= kMaxIndex || a.livesLost < 0 || !std::isfinite(a.seconds) || a.seconds < 0.0f) {
        error = "header values out of range";
        return false;
    }
    a.outcome = static_cast<Outcome>(outcome);
    a.frames.resize(frames);
    for (FrameRecord& f : a.frames) {
        f.dt = r.F32();
        f.timeScale = r.F32();
        // Written as negated ranges so that a NaN, for which every comparison is false, is refused
        // too.
        if (!(f.dt >= 0.0f && f.dt <= 1.0f) || !(f.timeScale > 0.0f && f.timeScale <= 100.0f)) {
            error = "a frame length or time scale out of range";
            return false;
        }
    }
    a.steps.resize(steps);
    for (StepRecord& s : a.steps) {
        s.throttle = r.F32();
        s.brake = r.F32();
        s.steer = r.F32();
        const uint32_t flags = r.U32();
        s.handbrake = flags & 1u;
        s.reverse = flags & 2u;
        s.engineOn = flags & 4u;
        for (int i = 0; i < 3; ++i) s.position[i] = r.F32();
        s.rotation.w = r.F32();
        s.rotation.x = r.F32();
        s.rotation.y = r.F32();
        s.rotation.z = r.F32();
        if (!std::isfinite(s.throttle) || !std::isfinite(s.brake) || !std::isfinite(s.steer) || !Finite(s.position) ||
            !std::isfinite(s.rotation.w) || !Finite({s.rotation.x, s.rotation.y, s.rotation.z})) {
            error = "a step holds a value that is not a number";
            return false;
        }
    }
    a.revivesBeforeStep.resize(revives);
    for (uint32_t& v : a.revivesBeforeStep) {
        v = r.U32();
        // An index equal to the number of steps is valid: the revive came after the last recorded
        // step and none followed.
        if (v > steps) {
            error = "a revive after the last step";
            return false;
        }
    }
    out = std::move(a);
    return true;
}

bool SaveAttempt(const std::string& path, const Attempt& a, std::string& error) {
    return ty::WriteFileAtomically(path, EncodeAttempt(a), error);
}

bool LoadAttempt(const std::string& path, Attempt& out, std::string& error) {
    std::string bytes;
    switch (ty::ReadWholeFile(path, MaxFileBytes(), bytes, error)) {
        case ty::ReadResult::Ok: break;
        case ty::ReadResult::Absent: error = "no such file"; return false;
        case ty::ReadResult::TooLarge: error = "larger than any replay (" + std::to_string(MaxFileBytes()) + " bytes)"; return false;
        case ty::ReadResult::IoError: return false;
    }
    return DecodeAttempt(bytes, out, error);
}

}  // namespace replay
