#pragma once
// The routines of the external report-generator library "Quadrel" (libQuadrel.so) as this
// program calls them. Texts are NUL-terminated Windows-1252 strings in buffers the program
// owns, each followed by its buffer's size in bytes (NUL included): the library may write
// into a buffer but never past its size. Whole numbers are 16-bit, the last argument of
// P_AbreGerador 32-bit. Each routine answers 0, or an error number after writing a
// NUL-terminated Windows-1252 description into `descricao` (at most `tamanhoDescricao` bytes).
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t (*QuadrelSetaDiretorioCorrente)(char* pasta, int32_t tamanhoPasta, char* descricao,
                                                int32_t tamanhoDescricao);
typedef int32_t (*QuadrelConfiguraBaseDados)(char* texto1, int32_t tamanho1, int16_t numero, char* produto,
                                             int32_t tamanhoProduto, char* texto2, int32_t tamanho2,
                                             char* descricao, int32_t tamanhoDescricao);
typedef int32_t (*QuadrelCadastraModulos)(char* modulos, int32_t tamanhoModulos, int16_t numero, char* texto,
                                          int32_t tamanhoTexto, char* descricao, int32_t tamanhoDescricao);
typedef int32_t (*QuadrelAbreGerador)(char* grupo, int32_t tamanhoGrupo, char* texto1, int32_t tamanho1,
                                      char* texto2, int32_t tamanho2, int32_t numero, char* descricao,
                                      int32_t tamanhoDescricao);
typedef int32_t (*QuadrelConfiguraModulos)(char* grupo, int32_t tamanhoGrupo, char* texto1, int32_t tamanho1,
                                           char* texto2, int32_t tamanho2, char* descricao,
                                           int32_t tamanhoDescricao);

#ifdef __cplusplus
}
#endif
