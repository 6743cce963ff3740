// The data-compression library's interface: implode, explode and crc32 with read and write
// callbacks, a caller-owned work buffer and a parameter pointer handed through to the callbacks.
//
// Streams are the classic "implode" format: a 2-byte header (literal coding, dictionary-size
// bits), then LSB-first codes for literals and length/distance pairs, closed by the end marker.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Compression types.
#define CMP_BINARY 0 // literals stored as 8 raw bits
#define CMP_ASCII 1  // literals coded with the fixed text table

// Return codes of implode and explode.
#define CMP_NO_ERROR 0
#define CMP_INVALID_DICTSIZE 1
#define CMP_INVALID_MODE 2
#define CMP_BAD_DATA 3 // explode: the stream is damaged or cut short
#define CMP_ABORT 4    // no memory for the coder's tables, or a missing buffer or callback

// Work buffer sizes the caller provides.
#define CMP_BUFFER_SIZE 36312
#define EXP_BUFFER_SIZE 12596

// Read callback: fill buf with up to *size bytes; return the count, 0 at the end of the input.
typedef unsigned int (*cmp_read_fn)(char *buf, unsigned int *size, void *param);
// Write callback: take *size bytes of output from buf.
typedef void (*cmp_write_fn)(char *buf, unsigned int *size, void *param);

// Compresses everything the read callback delivers. *type is CMP_BINARY or CMP_ASCII,
// *dict_size 1024, 2048 or 4096. work_buf holds CMP_BUFFER_SIZE bytes. Output reaches the write
// callback in large blocks (128 KB but the last). Exceptions thrown by a callback pass through and
// leak nothing.
unsigned int implode(cmp_read_fn read_buf, cmp_write_fn write_buf, char *work_buf, void *param,
                     unsigned int *type, unsigned int *dict_size);

// Decompresses one stream; work_buf holds EXP_BUFFER_SIZE bytes. Input after the end marker is
// left unread as far as the callback's block size allows.
unsigned int explode(cmp_read_fn read_buf, cmp_write_fn write_buf, char *work_buf, void *param);

// Continues a CRC-32 (reflected 0xEDB88320) over *size bytes without the usual pre- and
// post-inversion: start from 0xFFFFFFFF and invert the final value for the zip CRC-32.
unsigned int crc32(char *buffer, unsigned int *size, unsigned int *old_crc);

#ifdef __cplusplus
}
#endif
