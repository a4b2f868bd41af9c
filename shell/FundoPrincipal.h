#pragma once
#include <QString>
#include <functional>

namespace zorv {

class GAreaMDI;

// The main window's texture and watermark: the standard pictures, or the user's own,
// remembered in ZORV.INI under the user's name ("PANO DE FUNDO", "MARCA D'AGUA").
class FundoPrincipal {
public:
    enum Qual { Textura = 0, MarcaDagua = 1 };
    enum Tipo { Padrao = -1, Escolhido = 0 };

    explicit FundoPrincipal(GAreaMDI* area) : area_(area) {}

    // Standard (-1) or a picture the user chooses (0), as texture (0) or watermark (1).
    void DefinePanoFundo(int tipo, int qual, const QString& usuario);
    // The standard texture and watermark, the window's look before any user's own.
    void AplicaPadrao();
    // The user's own pictures, where they name existing files.
    void AplicaFundosUsuario(const QString& usuario);

    // Asks for a picture file; empty when none was chosen. Tests put their own in place.
    std::function<QString()> EscolheArquivo;

    static QString Secao(int qual);

private:
    bool Carrega(int qual, const QString& caminho);
    GAreaMDI* area_;
};

} // namespace zorv
