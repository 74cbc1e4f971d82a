#ifndef NUBO_SYSTEM_UTIL_RLE_H
#define NUBO_SYSTEM_UTIL_RLE_H

#include <vector>

// Run-length coding of byte buffers with long runs of equal bytes
// (occupancy maps above all).
//
// Stream layout, multi-byte fields little-endian:
//   0  3  "RLE"
//   3  1  sentinel in force at the start of the token stream
//   4  1  alternate sentinel
//   5  4  decoded length, unsigned 32-bit
//   9  .. tokens, up to the end of the data
// Tokens, read with one sentinel S in force and the other one A:
//   b (b != S)   one literal byte b
//   S n v        n copies of v, n from 1 to 255
//   S 0 A        swap S and A, no output
//   S 0 x        (x != A) the byte S once; reading goes on at x
// Every user passes sentinel 0x81 and alternate 0x7F.

// Resumable encoder. For the first call both positions are 0 and the header
// is written; the destination must hold at least 16 bytes. Returns 0 when
// the whole source is coded, with *capacity set to the encoded length.
// Returns -1 when fewer than seven bytes of room remain: all in/out
// arguments then hold the state from which a call with a larger destination
// (same content, same variables) continues. Returns -2 when the two
// sentinels are equal (nothing is written).
int RLEEncode(const unsigned char* src, unsigned int srcLength, unsigned char* dst,
              unsigned int* capacity, unsigned char& sentinel, unsigned char& alternate,
              unsigned int& srcPos, unsigned int& dstPos);

// Decoder. Returns 0 when decoded, with *capacity set to the decoded length;
// 1 when the destination is smaller than the decoded length, with *capacity
// set to the length needed and nothing written; 2 when the source is not a
// well-formed stream (shorter than the 9-byte header, no "RLE" signature,
// or a header that declares more bytes than its tokens produce), with
// *capacity unchanged and nothing written. Tokens that produce more than the
// declared length are cut at that length. Never reads past srcLength and
// never writes more than the declared length.
int RLEDecode(const unsigned char* src, unsigned int srcLength, unsigned char* dst,
              unsigned int* capacity);

// The buffer protocol around the two coders, for callers that hold their
// data in vectors. RLEEncodeBuffer replaces out with the run-length form of
// the size bytes at data (sentinel 0x81, alternate 0x7F); it returns 0, or
// the encoder's failure result with out emptied. The destination grows
// geometrically, so the cost stays linear however many sentinel bytes the
// data holds. The stream is the same as from a single call on a large
// enough destination.
int RLEEncodeBuffer(const unsigned char* data, unsigned int size, std::vector<unsigned char>& out);

// Replaces out with the decoded bytes of the size bytes at data. Returns 0,
// or 2 for a malformed stream with out emptied. At most one allocation of
// the declared length is made, and only after the tokens were found to
// produce it.
int RLEDecodeBuffer(const unsigned char* data, unsigned int size, std::vector<unsigned char>& out);

#endif
