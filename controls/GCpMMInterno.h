#pragma once

// What the media field's source files share and nobody else needs.
namespace zorv::gcpmm {

inline constexpr char kOrigem[] = "GCpMM";
inline constexpr int kAlturaToolbar = 360; // twips
inline constexpr int kLadoBotao = 300;     // twips
// Message-box icons as the old API numbered them.
inline constexpr int kIconeCritico = 16, kIconeExclamacao = 48, kIconeInformacao = 64;
// The live database's files refused as media: "Permission denied" and its text.
inline constexpr long kErroArquivoEmUsoMidia = 70;
inline constexpr int kTextoArquivoEmUsoMidia = 26000;

} // namespace zorv::gcpmm
