#pragma once
// The routines of the external report-generator library "Quadrel" (libQuadrel.so) as this
// program declares them. Texts are NUL-terminated Windows-1252 strings in buffers the program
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
// The command "{id|code|parameter}", the group, the filter ("|name|value" per field) and two
// texts.
typedef int32_t (*QuadrelExecutaModulos)(char* comando, int32_t tamanhoComando, char* grupo,
                                         int32_t tamanhoGrupo, char* filtro, int32_t tamanhoFiltro,
                                         char* texto1, int32_t tamanho1, char* texto2, int32_t tamanho2,
                                         char* descricao, int32_t tamanhoDescricao);
// The library may write its answer into either text.
typedef int32_t (*QuadrelEnCryptaString)(char* texto1, int32_t tamanho1, char* texto2, int32_t tamanho2,
                                         char* descricao, int32_t tamanhoDescricao);
typedef int32_t (*QuadrelAcessoRelatorios)(char* grupo, int32_t tamanhoGrupo, char* texto,
                                           int32_t tamanhoTexto, char* descricao, int32_t tamanhoDescricao);
typedef int32_t (*QuadrelImportaRelatorios)(char* grupo, int32_t tamanhoGrupo, char* texto,
                                            int32_t tamanhoTexto, char* descricao, int32_t tamanhoDescricao);

// Routines of the library that this program declares but never calls.
typedef int32_t (*QuadrelAbreRelatorioArquivado)(char* arquivo, int32_t tamanhoArquivo, char* descricao,
                                                 int32_t tamanhoDescricao);
typedef int32_t (*QuadrelDefineIDRelatorio)(int32_t id, char* descricao, int32_t tamanhoDescricao);
typedef int32_t (*QuadrelExecutaConsulta)(char* consulta, int32_t tamanhoConsulta, char* grupo,
                                          int32_t tamanhoGrupo, char* descricao, int32_t tamanhoDescricao);
typedef int32_t (*QuadrelExecutaEmail)(char* comando, int32_t tamanhoComando, char* grupo,
                                       int32_t tamanhoGrupo, char* filtro, int32_t tamanhoFiltro,
                                       char* descricao, int32_t tamanhoDescricao);
typedef int32_t (*QuadrelMontaMenu)(char* grupo, int32_t tamanhoGrupo, char* permitidos,
                                    int32_t tamanhoPermitidos, int16_t numero, char* descricao,
                                    int32_t tamanhoDescricao);
typedef int32_t (*QuadrelAbreAgenda)(char* grupo, int32_t tamanhoGrupo, char* descricao,
                                     int32_t tamanhoDescricao);
typedef int32_t (*QuadrelAbreAgenda_AutoOpen)(char* grupo, int32_t tamanhoGrupo, char* descricao,
                                              int32_t tamanhoDescricao);
typedef int32_t (*QuadrelUtilizaBancoAlternativo)(char* conexao, int32_t tamanhoConexao, char* descricao,
                                                  int32_t tamanhoDescricao);

#ifdef __cplusplus
}
#endif
