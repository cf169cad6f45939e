// Reading back what the recorders wrote, with decoders of their own: the WAV
// file's chunks by hand, the GIF's frames and delays with giflib's decoder,
// its pictures with Qt's.
#pragma once

#include <gif_lib.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace orvane::testing {

// The fields are filled as the chunks are met, so after a failure some may already hold values;
// look at valid before the rest.
struct WavFile {
  bool valid = false;
  int format = 0;  // 1: PCM
  int channels = 0;
  int sample_rate = 0;
  int byte_rate = 0;
  int block_align = 0;
  int bits = 0;
  std::string samples;  // the data chunk
};

// Goes from the last byte down, so the byte at the lowest address ends up lowest: 44 AC 00 00
// gives 0xAC44, which is 44100. The caller makes sure that at + size lies within bytes, and size
// is at most 4. The cast keeps a byte of 0x80 or more from being sign-extended over the others.
inline uint32_t LittleEndian(const std::string& bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// Every chunk is walked, so a size field that disagrees with the file fails.
inline WavFile ReadWav(const std::string& bytes) {
  WavFile wav;
  // The length is tested first because the reads after it need 12 bytes. The RIFF size leaves out
  // its own first 8 bytes: a file of 144 bytes must say 136.
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0 ||
      LittleEndian(bytes, 4, 4) != bytes.size() - 8) {
    return wav;
  }
  bool fmt = false, data = false;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string id = bytes.substr(at, 4);
    const size_t size = LittleEndian(bytes, at + 4, 4);
    if (at + 8 + size > bytes.size()) return wav;
    // Offsets count from the chunk's header, so its contents begin at at + 8; the last field read
    // ends at 16 bytes of contents.
    if (id == "fmt " && size >= 16) {
      wav.format = static_cast<int>(LittleEndian(bytes, at + 8, 2));
      wav.channels = static_cast<int>(LittleEndian(bytes, at + 10, 2));
      wav.sample_rate = static_cast<int>(LittleEndian(bytes, at + 12, 4));
      wav.byte_rate = static_cast<int>(LittleEndian(bytes, at + 16, 4));
      wav.block_align = static_cast<int>(LittleEndian(bytes, at + 20, 2));
      wav.bits = static_cast<int>(LittleEndian(bytes, at + 22, 2));
      fmt = true;
    } else if (id == "data") {
      wav.samples = bytes.substr(at + 8, size);
      data = true;
    }
    // A chunk of odd size is followed by a pad byte that its size does not count: 3 bytes of data
    // move on by 8 + 3 + 1 = 12.
    at += 8 + size + (size & 1);
  }
  // Stray bytes too few for a chunk header, or a missing last pad byte, leave at different from
  // the file's size.
  wav.valid = fmt && data && at == bytes.size();
  return wav;
}

struct GifFile {
  bool valid = false;
  int width = 0;
  int height = 0;
  bool loops_for_ever = false;  // the NETSCAPE2.0 extension with a count of 0
  std::vector<int> delays;      // hundredths of a second, one per frame
  std::vector<int> disposals;
  std::vector<QImage> frames;  // as a viewer shows them (Qt's decoder), RGB888
};

// giflib's read callback. UserData is the pair given to DGifOpen: the bytes and the position
// reached, which moves on here. At the end it returns 0, and giflib takes a short read as an
// error.
inline int ReadGifBytes(GifFileType* gif, GifByteType* out, int size) {
  auto* source = static_cast<std::pair<const std::string*, size_t>*>(gif->UserData);
  const int n = static_cast<int>(std::min<size_t>(size, source->first->size() - source->second));
  std::memcpy(out, source->first->data() + source->second, n);
  source->second += n;
  return n;
}

// valid speaks for giflib's pass only. Qt decodes the same bytes again for frames, even when
// DGifSlurp failed, so a caller has to compare the number of frames with the delays itself.
inline GifFile ReadGif(const std::string& bytes) {
  GifFile file;
  std::pair<const std::string*, size_t> source{&bytes, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&source, ReadGifBytes, &error);
  if (gif == nullptr) return file;
  if (DGifSlurp(gif) == GIF_OK) {
    file.valid = true;
    file.width = gif->SWidth;
    file.height = gif->SHeight;
    for (int i = 0; i < gif->ImageCount; ++i) {
      GraphicsControlBlock control{};
      DGifSavedExtensionToGCB(gif, i, &control);
      file.delays.push_back(control.DelayTime);
      file.disposals.push_back(control.DisposalMode);
      const SavedImage& image = gif->SavedImages[i];
      // giflib keeps the extension's name and its data as two blocks in a row, so they are matched
      // in pairs, and the loop stops one short to keep next in range.
      for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e) {
        const ExtensionBlock& block = image.ExtensionBlocks[e];
        const ExtensionBlock& next = image.ExtensionBlocks[e + 1];
        if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
            std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && next.ByteCount == 3 &&
            next.Bytes[0] == 1 && next.Bytes[1] == 0 && next.Bytes[2] == 0) {
          file.loops_for_ever = true;
        }
      }
    }
  }
  DGifCloseFile(gif, &error);

  QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  QImageReader reader(&buffer, "gif");
  // Each read moves on to the next frame; a null image means the end or a decoding error.
  for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read()) {
    file.frames.push_back(frame.convertToFormat(QImage::Format_RGB888));
  }
  return file;
}

inline QImage PngImage(const std::string& png) {
  return QImage::fromData(reinterpret_cast<const uchar*>(png.data()),
                          static_cast<qsizetype>(png.size()), "PNG")
      .convertToFormat(QImage::Format_RGB888);
}

}  // namespace orvane::testing
