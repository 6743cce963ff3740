// The C-style entry points. The coders' state is owned by RAII objects, so an exception thrown
// by a callback (the zip writer's stop check) unwinds through here without leaking.
#include <memory>
#include <new>

#include "Exploder.h"
#include "Imploder.h"
#include "implode.h"

extern "C" unsigned int implode(cmp_read_fn read_buf, cmp_write_fn write_buf, char *work_buf,
                                void *param, unsigned int *type, unsigned int *dict_size) {
  if (!read_buf || !write_buf || !work_buf || !type || !dict_size) return CMP_ABORT;
  unsigned dictBits;
  switch (*dict_size) {
    case 1024: dictBits = 4; break;
    case 2048: dictBits = 5; break;
    case 4096: dictBits = 6; break;
    default: return CMP_INVALID_DICTSIZE;
  }
  if (*type != CMP_BINARY && *type != CMP_ASCII) return CMP_INVALID_MODE;
  std::unique_ptr<qel::implode::Imploder> coder;
  try {
    coder = std::make_unique<qel::implode::Imploder>(*type, dictBits, read_buf, write_buf, param,
                                                     work_buf);
  } catch (const std::bad_alloc &) {
    return CMP_ABORT;
  }
  coder->Run();
  return CMP_NO_ERROR;
}

extern "C" unsigned int explode(cmp_read_fn read_buf, cmp_write_fn write_buf, char *work_buf,
                                void *param) {
  if (!read_buf || !write_buf || !work_buf) return CMP_ABORT;
  qel::implode::Exploder decoder(read_buf, write_buf, param, work_buf);
  return decoder.Run();
}
