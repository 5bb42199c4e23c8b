#include "VideoFrames.h"

#include <windows.h>
#include <mfapi.h>
#include <mfidl.h>
#include <mfreadwrite.h>
#include <propidl.h>

#include <algorithm>

#include "ComForThisCall.h"
#include "ComPointer.h"
#include "FileStream.h"
#include "Nv12Pixels.h"

// In mfplat's import library, but not declared by the mfapi.h of mingw-w64.
STDAPI MFCreateMFByteStreamOnStream(IStream* stream, IMFByteStream** byteStream);

namespace quillane {
namespace {

constexpr DWORD kVideoStream = static_cast<DWORD>(MF_SOURCE_READER_FIRST_VIDEO_STREAM);
// Reads that may give no frame (gaps, stream ticks) before one comes, after each seek.
constexpr int kReadsPerFrame = 16;
// How far a stream whose seeks give no frame is read from its start instead: ten seconds at 25
// frames a second, never the whole of a long file.
constexpr int kMostFramesFromTheStart = 250;

// Media Foundation for one call, like COM (ComForThisCall): its start is counted, so calls on
// several threads at once start and end it in turn.
class MediaFoundationForThisCall {
 public:
  MediaFoundationForThisCall() : started_(SUCCEEDED(MFStartup(MF_VERSION, MFSTARTUP_LITE))) {}
  ~MediaFoundationForThisCall() {
    if (started_) MFShutdown();
  }
  MediaFoundationForThisCall(const MediaFoundationForThisCall&) = delete;
  MediaFoundationForThisCall& operator=(const MediaFoundationForThisCall&) = delete;
  bool started() const { return started_; }

 private:
  const bool started_;
};

// The size of the frames the reader hands over, and the bytes from one row to the next where the
// frame's buffer does not say (0: the width).
struct FrameLayout {
  UINT32 width = 0;
  UINT32 height = 0;
  UINT32 pitch = 0;
};

bool ReadLayout(IMFSourceReader* reader, FrameLayout& layout) {
  ComPointer<IMFMediaType> type;
  if (FAILED(reader->GetCurrentMediaType(kVideoStream, &type)) ||
      FAILED(MFGetAttributeSize(type.pointer, MF_MT_FRAME_SIZE, &layout.width, &layout.height)))
    return false;
  if (FAILED(type->GetUINT32(MF_MT_DEFAULT_STRIDE, &layout.pitch)) || layout.pitch < layout.width)
    layout.pitch = layout.width;
  return true;
}

// A media source over the open file, read through a stream: the file is never opened again by
// its name. The resolver picks a reader by a name's extension, so it is given a made-up one and
// told to try every other reader when that one fails: what the file holds decides.
bool OpenSource(const ReadableFile& file, ComPointer<IMFMediaSource>& source) {
  ComPointer<IStream> stream;
  stream.pointer = NewFileStream(file);
  ComPointer<IMFByteStream> bytes;
  ComPointer<IMFSourceResolver> resolver;
  ComPointer<IUnknown> object;
  MF_OBJECT_TYPE type = MF_OBJECT_INVALID;
  return stream.pointer != nullptr &&
         SUCCEEDED(MFCreateMFByteStreamOnStream(stream.pointer, &bytes)) &&
         SUCCEEDED(MFCreateSourceResolver(&resolver)) &&
         SUCCEEDED(resolver->CreateObjectFromByteStream(
             bytes.pointer, L"video.mp4",
             MF_RESOLUTION_MEDIASOURCE | MF_RESOLUTION_READ |
                 MF_RESOLUTION_CONTENT_DOES_NOT_HAVE_TO_MATCH_EXTENSION_OR_MIME_TYPE,
             nullptr, &type, &object)) &&
         SUCCEEDED(object->QueryInterface(IID_IMFMediaSource, reinterpret_cast<void**>(&source)));
}

// The first video stream alone, handed over as NV12: what the H.264 decoder gives of itself and
// the reader converts other decoders' output to. (Wine's reader converts to no RGB layout.)
bool OpenReader(const ReadableFile& file, ComPointer<IMFSourceReader>& reader) {
  ComPointer<IMFMediaSource> source;
  ComPointer<IMFAttributes> attributes;
  ComPointer<IMFMediaType> type;
  return OpenSource(file, source) && SUCCEEDED(MFCreateAttributes(&attributes, 1)) &&
         SUCCEEDED(attributes->SetUINT32(MF_SOURCE_READER_ENABLE_VIDEO_PROCESSING, TRUE)) &&
         SUCCEEDED(
             MFCreateSourceReaderFromMediaSource(source.pointer, attributes.pointer, &reader)) &&
         SUCCEEDED(
             reader->SetStreamSelection(static_cast<DWORD>(MF_SOURCE_READER_ALL_STREAMS), FALSE)) &&
         SUCCEEDED(reader->SetStreamSelection(kVideoStream, TRUE)) &&
         SUCCEEDED(MFCreateMediaType(&type)) &&
         SUCCEEDED(type->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Video)) &&
         SUCCEEDED(type->SetGUID(MF_MT_SUBTYPE, MFVideoFormat_NV12)) &&
         SUCCEEDED(reader->SetCurrentMediaType(kVideoStream, nullptr, type.pointer));
}

// The video's length in 100-nanosecond units; 0 when the file does not say.
LONGLONG Duration(IMFSourceReader* reader) {
  PROPVARIANT value;
  PropVariantInit(&value);
  LONGLONG duration = 0;
  if (SUCCEEDED(reader->GetPresentationAttribute(static_cast<DWORD>(MF_SOURCE_READER_MEDIASOURCE),
                                                 MF_PD_DURATION, &value)) &&
      value.vt == VT_UI8)
    duration = static_cast<LONGLONG>(value.uhVal.QuadPart);
  PropVariantClear(&value);
  return duration;
}

bool SeekTo(IMFSourceReader* reader, LONGLONG position) {
  PROPVARIANT value;
  PropVariantInit(&value);
  value.vt = VT_I8;
  value.hVal.QuadPart = position;
  return SUCCEEDED(reader->SetCurrentPosition(GUID_NULL, value));
}

bool CopyFrame(IMFSample* sample, const FrameLayout& layout, RgbPicture& picture) {
  ComPointer<IMFMediaBuffer> buffer;
  if (FAILED(sample->ConvertToContiguousBuffer(&buffer))) return false;
  // A buffer of rows says its own pitch; a plain one holds the rows as the media type says.
  ComPointer<IMF2DBuffer> rows;
  BYTE* data = nullptr;
  LONG pitch = 0;
  DWORD length = 0;
  if (SUCCEEDED(buffer->QueryInterface(IID_IMF2DBuffer, reinterpret_cast<void**>(&rows)))) {
    if (FAILED(rows->Lock2D(&data, &pitch))) return false;
    length = static_cast<DWORD>(std::max(pitch, LONG{0})) * layout.height * 3 / 2;
  } else {
    if (FAILED(buffer->Lock(&data, nullptr, &length))) return false;
    pitch = static_cast<LONG>(layout.pitch);
  }
  const size_t lumaBytes = size_t(pitch) * layout.height;
  const bool whole = pitch >= static_cast<LONG>(layout.width) &&
                     length >= lumaBytes + size_t(pitch) * ((layout.height + 1) / 2);
  if (whole) RgbFromNv12(data, data + lumaBytes, pitch, layout.width, layout.height, picture);
  if (rows.pointer != nullptr)
    rows->Unlock2D();
  else
    buffer->Unlock();
  return whole;
}

// The next frame the reader gives and its time; false at the end or on an error.
bool NextSample(IMFSourceReader* reader, FrameLayout& layout, ComPointer<IMFSample>& sample,
                LONGLONG& time) {
  for (int read = 0; read < kReadsPerFrame; ++read) {
    DWORD flags = 0;
    if (FAILED(reader->ReadSample(kVideoStream, 0, nullptr, &flags, &time, &sample)) ||
        (flags & (MF_SOURCE_READERF_ERROR | MF_SOURCE_READERF_ENDOFSTREAM)) != 0)
      return false;
    if ((flags & MF_SOURCE_READERF_CURRENTMEDIATYPECHANGED) != 0 &&
        (!ReadLayout(reader, layout) ||
         PictureSizeOutcome(layout.width, layout.height) != DecodeOutcome::Decoded))
      return false;
    if (sample.pointer != nullptr) return true;
  }
  return false;
}

// Media Foundation's times count 100-nanosecond units from the start.
FramePosition PositionAt(LONGLONG time) {
  FramePosition position;
  position.seconds = static_cast<double>(std::max<LONGLONG>(time, 0)) / 1e7;
  return position;
}

// The next frame the reader gives, into `picture`, and its time; false at the end or on an
// error.
bool ReadFrame(IMFSourceReader* reader, FrameLayout& layout, RgbPicture& picture, LONGLONG& time) {
  ComPointer<IMFSample> sample;
  return NextSample(reader, layout, sample, time) && CopyFrame(sample.pointer, layout, picture);
}

// Where frame `i` of `count` is taken: the middle of the `i`th of `count` equal stretches of
// the video.
LONGLONG TargetTime(LONGLONG duration, int i, int count) {
  return duration * (2 * i + 1) / (2 * count);
}

// For a stream whose seeks reach no key frame (an MPEG stream with one at its start only): read
// from the start, the first frame handed over and then the first one at or past each later
// target time, as far as kMostFramesFromTheStart. Whether a frame was handed over.
bool ReadFromTheStart(IMFSourceReader* reader, FrameLayout& layout, LONGLONG duration, int count,
                      const std::function<bool(const RgbPicture&, const FramePosition&)>& frame) {
  if (!SeekTo(reader, 0)) return false;
  bool handed = false;
  int next = 0;
  for (int read = 0; read < kMostFramesFromTheStart && next < count; ++read) {
    ComPointer<IMFSample> sample;
    LONGLONG time = 0;
    if (!NextSample(reader, layout, sample, time)) break;
    if (next > 0 && time < TargetTime(duration, next, count)) continue;
    RgbPicture picture;
    if (!CopyFrame(sample.pointer, layout, picture)) break;
    handed = true;
    if (!frame(picture, PositionAt(time))) break;
    // A frame past several target times stands for all of them.
    ++next;
    while (next < count && time >= TargetTime(duration, next, count)) ++next;
  }
  return handed;
}

DecodeOutcome ReadFrames(
    const ReadableFile& file, int count,
    const std::function<bool(const RgbPicture&, const FramePosition&)>& frame) {
  ComPointer<IMFSourceReader> reader;
  FrameLayout layout;
  if (!OpenReader(file, reader) || !ReadLayout(reader.pointer, layout))
    return DecodeOutcome::Undecodable;
  if (const DecodeOutcome outcome = PictureSizeOutcome(layout.width, layout.height);
      outcome != DecodeOutcome::Decoded)
    return outcome;

  // The middles of `count` equal parts of the video; a video of unknown length is read from
  // its start.
  const LONGLONG duration = Duration(reader.pointer);
  int handed = 0;
  for (int part = 0; part < count; ++part) {
    if (duration > 0 && !SeekTo(reader.pointer, TargetTime(duration, part, count))) break;
    RgbPicture picture;
    LONGLONG time = 0;
    if (!ReadFrame(reader.pointer, layout, picture, time)) break;
    ++handed;
    if (!frame(picture, PositionAt(time))) break;
  }
  if (handed > 0) return DecodeOutcome::Decoded;
  return duration > 0 && ReadFromTheStart(reader.pointer, layout, duration, count, frame)
             ? DecodeOutcome::Decoded
             : DecodeOutcome::Undecodable;
}

}  // namespace

DecodeOutcome ReadVideoFrames(
    const ReadableFile& file, int count,
    const std::function<bool(const RgbPicture&, const FramePosition&)>& frame) {
  const ComForThisCall com;
  const MediaFoundationForThisCall mediaFoundation;
  if (!mediaFoundation.started() || count <= 0) return DecodeOutcome::Undecodable;
  return ReadFrames(file, count, frame);
}

// The calling thread stays in the multithreaded apartment and Media Foundation stays started for
// the rest of the process: the calls for each file then only count them up and down, and what
// both set up on first use is in place before a worker gives up what it gives up.
void PrepareDecoders() {
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  MFStartup(MF_VERSION, MFSTARTUP_LITE);
}

}  // namespace quillane
