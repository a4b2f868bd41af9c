#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "ConfiguracaoBanco.h"

namespace zorv {

class DecisoesRadevacao;
struct EstadoRadeva;

// The files of a run, named after the database file: base is its path up to and including
// the file name's last "." (the whole path and "." when the name has none).
struct NomesRadevacao {
    QString Alvo; // the database file
    QString Base;
    QString Ant;     // the old database kept aside
    QString Log;     // the copy-error log
    QString Pak;     // the compacted new database, renamed over the target at the end
    QString Novo;    // work file: the new database while it is built
    QString AntNovo; // work file: the ANT copy while it is written
    static NomesRadevacao De(const QString& pasta, const QString& nomeArquivo);
    // The first free name base & "ANT1", "ANT2", …
    QString AntLivre() const;
};

// The adaptation run: the old database rebuilt in the structure of the structure file and its
// rows copied into it, with the user's decisions. On SQLite the database file is never
// changed until the complete new file replaces it in one rename: the old data is read from
// a copy (the ANT file), the new one is built under a work name, compacted to the PAK file
// and checked. On PostgreSQL the new structure is built in a schema of its own and swapped
// with the old one in one transaction.
class Radevacao {
public:
    enum class Resultado {
        Aviso,     // a missing file: nothing done, the window stays
        Concluida, // the new database is in place
        Cancelada, // the old database is as it was
        Falhou,    // the old database is as it was; the message was shown
    };

    Radevacao(const ConfiguracaoBanco& cfg, const QString& pasta, const QString& arquivoEstrutura,
              const QString& titulo, EstadoRadeva& estado, DecisoesRadevacao& decisoes);
    ~Radevacao();

    Resultado Executa();

    const NomesRadevacao& Nomes() const { return nomes_; }
    // The earlier ANT file's new name, when there was one.
    const QString& AntAnterior() const { return antAnterior_; }

    // Called at the named steps; a test makes a step fail by raising from it.
    std::function<void(const QString& passo)> Interrompe;

private:
    struct Execucao;
    Resultado ExecutaSQLite();
    Resultado ExecutaPostgreSQL();
    void Passo(const QString& nome) const;
    void LacoDeTabelas(Execucao& e);
    Resultado Falha(const QString& descricao, long numero);
    QString MensagemFinal(const QStringList& naoCriadas) const;
    void Aviso(const QString& caminho);
    void FinalDoLog(Execucao& e);
    // The end of a run that failed: log closed, everything undone, the window idle again.
    Resultado EncerraComFalha(Execucao& e, const std::function<void()>& desfaz, const QString& descricao,
                              long numero);
    Resultado Conclui(Execucao& e, const QStringList& naoCriadas);
    void CriaLog(Execucao& e);
    // After the copy: the marker row, the relations checked, the views, the group renamed.
    // Answers the saved queries that could not be made.
    QStringList Completa(Execucao& e);
    // Asks whether the saved-queries file goes; false when there is none.
    bool PerguntaConsultas(const QString& consultas);

    ConfiguracaoBanco cfg_;
    QString pasta_;
    QString estrutura_;
    QString titulo_;
    EstadoRadeva& estado_;
    DecisoesRadevacao& decisoes_;
    NomesRadevacao nomes_;
    QString antAnterior_;
};

} // namespace zorv
