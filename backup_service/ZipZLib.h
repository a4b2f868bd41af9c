#pragma once
#include <QString>
#include <atomic>
#include <functional>
#include <optional>

namespace zorv {

// The backup service's zip writer: a list of files written as deflate entries into one new
// archive through minizip. The outcome is a numeric result code with a fixed text. One object
// serves one Zip run: neither the result code nor the bytes written restart.
class ZipZLib {
public:
    enum Resultado {
        SemErros = 0,
        Cancelado = 10,
        SemNomeZip = -3,
        SemArquivos = -5,
        ErroCriacao = -10,
        ArquivoNaoEncontrado = -20,
        ErroLeitura = -30,
        ErroEscrita = -40,
        ErroAdicao = -50,
    };
    // Called after every block: the share of all listed bytes written (none when the total is
    // 0), and the file's path, the character 0 and its own share as text in the regional
    // number form (none when the file is empty).
    using Progresso =
        std::function<void(std::optional<double> zipProgress, std::optional<QString> zipFileProgress)>;

    static constexpr int kBloco = 16384;

    int ZipLevelCompression() const { return nivel_; }
    void ZipLevelCompression(int NewLevelCompression); // 0, 1, 9 or -1; anything else -1
    int ZipBlockSizeToRead() const { return kBloco; }
    void ZipBlockSizeToRead(int) {} // the block size is fixed
    QString ZipFileName() const { return arquivoZip_; }
    void ZipFileName(const QString& NewZipFileName) { arquivoZip_ = NewZipFileName; }
    QString ZipLastError() const { return QString::number(resultado_.load()); }
    void ZipParent(Progresso NewParent) { progresso_ = std::move(NewParent); }
    bool TemParent() const { return bool(progresso_); }

    void ZipAddFile(const QString& FilePath, const QString& NewFileName = QString());
    void Zip();
    void ZipClearFiles();
    // Reads the written archive's central directory back: one entry per listed file, in order,
    // under its name and with its size. False for a truncated or foreign archive.
    bool Confere() const;
    // Safe from the progress callback or another thread: the entry in progress ends after its
    // current block and no further file is stored.
    void ZipCancel() { resultado_ = Cancelado; }
    QString ZipGetMessageError() const { return TextoResultado(resultado_.load()); }

    int Codigo() const { return resultado_.load(); }
    // The raw file list: each item the path, optionally the character 1 and the name in the
    // archive, then the character 0.
    const QString& ListaArquivos() const { return lista_; }
    static QString TextoResultado(int codigo);

private:
    void AdicionaArquivoZip(void* zip, const QString& caminho, const QString& nomeNoZip);

    int nivel_ = -1;
    QString arquivoZip_;
    QString lista_;
    double totalBytes_ = 0;
    double bytesEscritos_ = 0;
    Progresso progresso_;
    std::atomic<int> resultado_{SemErros};
};

} // namespace zorv
