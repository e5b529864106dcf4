#include "HelpTexts.h"

#include "platform/Settings.h"

#include <QCoreApplication>
#include <vector>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("Guida", text);
}

// %1 is the initial password: the same setting writes the password file of a new program
// folder, so the help never names another one.
constexpr const char* PasswordParagraph = QT_TRANSLATE_NOOP(
    "Guida",
    "Conformemente alla normativa sulla privacy, l'accesso al software è protetto da una "
    "password che deve essere costituita da almeno otto caratteri e che può essere cambiata "
    "dall'utente autorizzato tutte le volte che desidera. Per il primo accesso e dopo ogni "
    "installazione occorre utilizzare la password iniziale \"%1\" (scritta senza le "
    "virgolette).");

// One line of a topic: a paragraph, or another topic taken in whole at that place.
struct Item {
    Item(const char* paragraph)
        : Paragraph(paragraph) {}
    Item(HelpTopic included)
        : Included(included) {}

    const char* Paragraph = nullptr;
    std::optional<HelpTopic> Included;
};

struct Entry {
    HelpTopic Topic;
    const char* Title;
    std::vector<Item> Items;
};

// Every topic, in the order the help window lists them and the guide prints them. A new topic
// is one entry here (and its value in HelpTopic); the help window, the guide and their tests
// take the list from here.
const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = {
        {HelpTopic::General,
         QT_TRANSLATE_NOOP("Guida", "Uno sguardo a Brindora"),
         {
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Brindora rende semplice la creazione e la stampa di etichette per bottiglie di "
                 "vino, spumante, liquore o di qualsiasi altra bevanda, personalizzate con testi "
                 "a scelta dell'utente e con il logo dell'azienda o la foto del prodotto "
                 "imbottigliato. Il software è composto da due applicazioni che permettono di "
                 "creare, archiviare e stampare etichette con orientamento orizzontale o "
                 "verticale per bottiglie standard, normalmente da 0,75 litri. Dopo aver creato "
                 "la scheda della bottiglia con il logo e i dati del prodotto, è possibile "
                 "vedere l'anteprima dell'etichetta prima di stamparla su carta."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "La normativa dell'Unione Europea sull'etichettatura dei vini stabilisce le "
                 "indicazioni che devono comparire obbligatoriamente in etichetta: il nome del "
                 "vino e, sotto di esso, la sua classificazione; il nome e la sede "
                 "dell'imbottigliatore; il titolo alcolometrico volumico, espresso in "
                 "percentuale del volume; la quantità, espressa in litri, centilitri o "
                 "millilitri; il numero del lotto; la dicitura \"Contiene Solfiti\" per tutti i "
                 "vini con un contenuto di anidride solforosa superiore a 10 mg per litro. Il "
                 "controllo dell'etichetta verifica queste indicazioni e le altre che le norme "
                 "richiedono, come la provenienza e il valore energetico (vedere l'argomento "
                 "\"Controllo dell'etichetta\")."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Per i vini da tavola l'etichetta deve indicare anche il tipo di prodotto, il "
                 "colore del vino e il marchio, cioè un logo o un'altra immagine che permetta "
                 "all'acquirente di riconoscere subito il prodotto."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Il regolamento della Commissione Europea prevede un'altezza minima dei "
                 "caratteri per l'indicazione del volume nominale, che può essere accompagnato "
                 "dalla lettera \"e\" scritta in caratteri alti almeno 3 mm. Il controllo "
                 "dell'etichetta misura i testi nei caratteri con cui vengono stampati e segnala "
                 "un volume scritto troppo piccolo: con i caratteri dell'etichetta, il volume è "
                 "alto abbastanza solo nelle due righe grandi in basso o nel nome."),
             HelpTopic::Editor,
             PasswordParagraph,
             QT_TRANSLATE_NOOP(
                 "Guida", "Il programma può essere utilizzato anche in una rete locale, quando gli "
                          "archivi devono essere condivisi tra più postazioni di lavoro."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Il programma funziona anche da una chiavetta USB: basta copiare la cartella "
                 "del programma sulla chiavetta e avviare il programma brindora che vi si trova, "
                 "su un computer che abbia le librerie Qt 6 che Brindora usa. Copiare la "
                 "cartella su un dispositivo esterno è anche il modo più rapido per fare una "
                 "copia di sicurezza di tutti gli archivi."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Brindora è dunque lo strumento ideale per chi imbottiglia vino, spumante, "
                 "liquore e prodotti simili e desidera creare, stampare e archiviare le "
                 "etichette delle bottiglie in pochi clic, senza praticamente alcun tempo di "
                 "apprendimento."),
         }},

        {HelpTopic::Editor,
         QT_TRANSLATE_NOOP("Guida", "Gestione delle etichette"),
         {
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Scelta del formato: l'etichetta verticale è adatta alle bottiglie di tipo "
                 "bordolese, dal corpo cilindrico; l'etichetta orizzontale è adatta alle "
                 "bottiglie di tipo Porto, che hanno il collo più lungo e il corpo più "
                 "arrotondato e offrono quindi uno spazio più basso per l'etichetta."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Per creare una nuova scheda nella finestra delle etichette premere Nuovo, "
                 "compilare i campi di testo, caricare il logo e premere Salva. La scheda "
                 "contiene il tipo di prodotto imbottigliato, il nome dell'imbottigliatore, il "
                 "numero del lotto, il prezzo della bottiglia, i testi dell'etichetta ed "
                 "eventuali note."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Ogni casella vuota mostra in grigio il nome della sua riga e un esempio di ciò "
                 "che vi si scrive (\"Riga rossa — es. Contiene solfiti\"); la barra in basso "
                 "dice lo stesso quando il puntatore passa sulla casella, e i rilievi del "
                 "controllo dell'etichetta usano gli stessi nomi. Invio passa alla casella "
                 "seguente. Il prezzo accetta solo cifre e una virgola (il punto, anche quello "
                 "del tastierino numerico, diventa una virgola; una seconda virgola non entra) "
                 "e, lasciata la casella, viene scritto con due decimali: 12,5 diventa 12,50. "
                 "Un testo incollato che non è un importo (\"12,50 €\") resta com'è, con il "
                 "bordo rosso, e Salva chiede di correggerlo."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "La scheda conserva i testi nei caratteri dell'Europa occidentale: un carattere "
                 "che non vi rientra (il segno ℮, le lettere polacche o ceche, le emoji) viene "
                 "archiviato come \"?\". La barra in basso lo dice appena lo si scrive o lo si "
                 "incolla, nominando la casella, e Salva chiede prima conferma elencando le "
                 "caselle e i loro caratteri: Sì li archivia come \"?\", No riporta alla prima di "
                 "quelle caselle senza archiviare nulla. Il segno ℮ si scrive come una semplice "
                 "lettera \"e\"."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Il pulsante Carica logo inserisce nell'etichetta il logo dell'azienda o "
                 "qualsiasi immagine decorativa in formato JPEG, PNG o bitmap; lo stesso avviene "
                 "trascinando il file dell'immagine sul riquadro del logo o sull'anteprima. "
                 "L'immagine viene ridotta automaticamente allo spazio disponibile "
                 "sull'etichetta, con le sue proporzioni: anche la grande foto di una fotocamera "
                 "viene letta già ridotta. Un file che non è un'immagine leggibile, o "
                 "un'immagine di oltre 20 000 pixel per lato, viene rifiutato con un messaggio "
                 "che lo nomina, e il logo resta com'era. L'icona dello zoom mostra l'immagine a "
                 "schermo intero e gli appositi pulsanti permettono in qualsiasi momento di "
                 "salvare su disco o di cancellare l'immagine dell'etichetta."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Mentre si compilano i campi, il risultato si controlla nell'anteprima sulla "
                 "destra della finestra, che disegna l'etichetta esattamente come verrà stampata "
                 "e alla sua grandezza reale: una riga che vi appare tagliata sarà tagliata "
                 "anche sulla carta. Sotto l'anteprima, una riga dice che cosa trova il "
                 "controllo dell'etichetta. Anteprima mostra la stampa con precisione "
                 "millimetrica; Stampa stampa l'etichetta attraverso la finestra di stampa, dove "
                 "si sceglie la stampante e, premendo Opzioni >>, il numero delle copie nella "
                 "scheda Copie e il foglio di etichette nella scheda Etichette (vedere "
                 "l'argomento \"Fogli di etichette e correzione della stampante\"); la stessa "
                 "finestra può anche salvare l'etichetta in un file PDF."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Per modificare una scheda archiviata, richiamarla sullo schermo con le frecce "
                 "di scorrimento dei record oppure con la ricerca, apportare le modifiche e "
                 "premere Salva."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Quando si lascia una scheda modificata (con la porta, chiudendo la finestra, "
                 "con Nuovo, con Duplica, con le frecce o con un doppio clic nell'elenco della "
                 "ricerca), Brindora chiede \"La scheda è stata modificata. Salvare le "
                 "modifiche?\": Sì la salva come fa Salva e prosegue, No prosegue lasciando "
                 "perdere le modifiche, Annulla resta sulla scheda senza cambiare nulla. È una "
                 "modifica tutto ciò che il salvataggio archivierebbe diversamente: un testo, il "
                 "prezzo, il logo o un allegato; scrivere una lettera e cancellarla non lo è."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Duplica è utile quando due o più etichette hanno dati molto simili, per "
                 "esempio lo stesso vitigno: richiamare la scheda archiviata, fare clic su "
                 "Duplica, modificare i dati e premere Salva."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Una scheda fatta per errore non si cancella, perché la sua posizione dà il nome "
                 "al logo, alla retro-etichetta e alla pagina dell'etichetta elettronica, a cui "
                 "puntano le bottiglie già etichettate: si ritira. Il pulsante Ritira, accanto a "
                 "Retro (o Ctrl+Shift+Del, dove Del è il tasto Canc), chiede conferma e ritira la "
                 "scheda sullo schermo: la scheda resta in archivio con i suoi file, ma le frecce "
                 "la saltano, Trova non la elenca, e non si stampa, non si esporta, non si "
                 "controlla e non compare nell'indice delle pagine (la sua pagina resta "
                 "pubblicata). Sotto la posizione compare la scritta RITIRATA. Per rimetterla in "
                 "uso: in Trova spuntare \"Mostra schede ritirate\", scegliere la scheda "
                 "(barrata) e premere Ripristina; oppure richiamarla con un doppio clic e premere "
                 "Ripristina al posto di Ritira."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Allega file permette di allegare a ogni prodotto o etichetta fino a tre file "
                 "di qualsiasi tipo, per esempio documenti sul vino o sul liquore imbottigliato; "
                 "ogni allegato ha un campo per la descrizione e si apre in qualsiasi momento "
                 "con Apri."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Il pulsante Trova, contrassegnato da una lente d'ingrandimento, cerca tra le "
                 "etichette archiviate; con un doppio clic si richiama quella desiderata."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Gli archivi delle etichette orizzontali e verticali possono essere esportati "
                 "in un file di Excel, che può essere aperto da qualsiasi applicazione in grado "
                 "di gestire i file XLS (per esempio Open Office, Libre Office o Microsoft "
                 "Office)."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "I comandi hanno anche un tasto, che funziona da qualsiasi casella e che la "
                 "barra in basso mostra accanto alla descrizione del comando: Ctrl+N Nuovo, "
                 "Ctrl+D Duplica, Ctrl+S Salva, Ctrl+F Trova, Alt+Home, Alt+PgUp, Alt+PgDown e "
                 "Alt+End la prima, la precedente, la successiva e l'ultima scheda (Home, PgUp, "
                 "PgDown ed End sono i tasti Inizio, Pag su, Pag giù e Fine), Ctrl+Shift+P "
                 "Anteprima, Ctrl+P Stampa, Ctrl+R la retro-etichetta (il pulsante Retro "
                 "accanto alle note: vedere l'argomento \"La retro-etichetta\"), Ctrl+M il "
                 "modello dell'etichetta (il pulsante Modello: vedere l'argomento \"Il modello "
                 "dell'etichetta\"), Ctrl+Shift+Del (Del è il tasto Canc) Ritira, F1 la guida."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Le finestre che scelgono il file del logo e i file da allegare si aprono nella "
                 "cartella scelta l'ultima volta (la prima volta, nella cartella personale), "
                 "che Brindora ricorda nel file Brindora.ini della cartella del programma."),
         }},

        {HelpTopic::Export,
         QT_TRANSLATE_NOOP("Guida", "Esportazione archivio etichette in Microsoft Excel"),
         {
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Il pulsante Esporta archivio esporta tutti i dati di testo delle etichette "
                 "archiviate in un foglio di lavoro di Microsoft Excel, che può essere aperto da "
                 "qualsiasi software in grado di gestire i file XLS (per esempio Open Office, "
                 "Libre Office o Microsoft Office)."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Dopo aver aperto la finestra con la griglia dei dati, fare clic sull'icona di "
                 "Excel e confermare: viene creato un file XLS che contiene tutte le schede "
                 "dell'archivio e che si può aprire immediatamente rispondendo sì alla domanda "
                 "che compare subito dopo."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "A questo punto è sufficiente salvare il file sul proprio disco con un nome "
                 "qualsiasi. Il file esportato, Etichette_Verticali.xls o "
                 "Etichette_Orizzontali.xls nella cartella del programma, viene sostituito dalla "
                 "prossima esportazione."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Prima di esportare, il prezzo, le note e alcune righe dell'etichetta si "
                 "possono cambiare nella griglia (con un doppio clic sulla cella, o iniziando a "
                 "scrivere): le modifiche vanno soltanto nel file esportato, mai nell'archivio. "
                 "Ogni cella è scritta come testo, così un lotto \"007\" e un prezzo \"12,50\" "
                 "restano come sono."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Sotto la griglia, Formato sceglie il file che l'esportazione scrive. Excel .xls "
                 "(le schede, come sempre) è il file descritto sopra. Cartella di lavoro .xlsx "
                 "(con le retro-etichette) scrive Etichette_Verticali.xlsx o "
                 "Etichette_Orizzontali.xlsx nella cartella del programma: un solo foglio con le "
                 "colonne della scheda e, dopo, quelle della retro-etichetta (ingredienti, testo "
                 "libero, alcol, zuccheri, acidità totale, glicerolo, EAN, materiali della "
                 "confezione, bottiglie del lotto). La prima riga resta ferma e ha i filtri; i "
                 "prezzi sono importi in euro con due decimali e le analisi sono numeri, che si "
                 "possono sommare e ordinare; tutto il resto è testo, e un testo che comincia "
                 "con = o + non diventa mai una formula."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Importa… fa il contrario: aggiunge all'archivio le schede di un file CSV, "
                 ".xlsx o .ods, per esempio l'elenco dei vini tenuto in un foglio di calcolo o "
                 "uscito dal programma della cantina. La prima riga del file nomina le colonne, "
                 "che Brindora riconosce dal nome, in italiano o in inglese e con i nomi usati "
                 "di solito (Prodotto o Vino, Imbottigliatore o Cantina, Lotto, Prezzo, "
                 "Etichetta rigo 1 e seguenti come nel file esportato, Note, Ingredienti, Alcol, "
                 "Zuccheri, Acidità, Glicerolo, EAN, Bottiglie del lotto...), senza badare a "
                 "maiuscole, accenti e unità tra parentesi. Un file con più fogli chiede da "
                 "quale importare."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Nella finestra Importa schede ogni colonna del file ha accanto il campo in cui "
                 "va, che si può cambiare dall'elenco o lasciare a (non importare). Sotto si "
                 "vedono le prime 20 righe come entrano nelle schede, ognuna con il suo esito: "
                 "entra o resta fuori. Prima che si scriva qualsiasi cosa, il resoconto dice "
                 "quante schede si aggiungono e, riga per riga, che cosa non entra così com'è: "
                 "un prezzo che non è un importo (la riga resta fuori), gli a capo che diventano "
                 "spazi, i caratteri che l'archivio non può tenere e diventano \"?\", un EAN "
                 "sbagliato, un ingrediente che il dizionario non conosce. Il prezzo si scrive "
                 "come importo (12,50, 12.50 €, 1.250,00) e si archivia come 12,50; un prezzo "
                 "vuoto diventa 0,00."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Un testo più lungo del suo campo viene tagliato, oppure, togliendo il segno a "
                 "\"Testi troppo lunghi per il loro campo: tagliali\", la sua riga resta fuori. "
                 "Una riga con lo stesso prodotto e lo stesso lotto di una scheda dell'archivio, "
                 "o di una riga che la precede, resta fuori, a meno di segnare \"Aggiungi anche "
                 "le schede con prodotto e lotto già in archivio\". Il pulsante Importa aggiunge "
                 "le schede in fondo all'archivio tutte insieme, con le loro retro-etichette, e "
                 "dice da quale posizione a quale: se qualcosa non si può scrivere non se ne "
                 "aggiunge nessuna, e l'archivio resta com'era."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Da un terminale, brindora --importa verticali seguito dal nome del file (o "
                 "--importa orizzontali) importa il primo foglio allo stesso modo, tagliando i "
                 "testi troppo lunghi e lasciando fuori i doppioni, e scrive il resoconto; con "
                 "--prova dice soltanto che cosa farebbe, senza scrivere niente. Allo stesso modo, "
                 "brindora --esporta verticali seguito dal nome di un file .xlsx scrive la "
                 "cartella di lavoro con le schede in uso. Entrambi finiscono con 0 se tutto è "
                 "andato bene, con 1 se l'archivio o il file non si è potuto scrivere (resta "
                 "com'era), con 2 se il file da importare non si legge o non ha colonne "
                 "riconosciute, o se l'archivio non si legge."),
         }},

        {HelpTopic::LabelSheets,
         QT_TRANSLATE_NOOP("Guida", "Fogli di etichette e correzione della stampante"),
         {
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Le etichette si stampano una per foglio A4 oppure su fogli A4 di etichette "
                 "adesive. Nella finestra di stampa premere Opzioni >> e scegliere la scheda "
                 "Etichette: nel riquadro Foglio si sceglie il foglio tra una etichetta per "
                 "foglio A4, A4 con 4 etichette per foglio (a 5 mm l'una dall'altra, al centro "
                 "del foglio), Avery L7169, Herma 10809, 4 etichette da 98 x 144 mm e "
                 "Personalizzato, per il quale si indicano in millimetri le colonne, le righe, "
                 "il margine sinistro e superiore e il passo orizzontale e verticale (la "
                 "distanza da una cella alla seguente), e se l'etichetta va ruotata di 90°."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Ogni etichetta sta al centro della sua cella; un'etichetta orizzontale viene "
                 "ruotata di un quarto di giro, con la parte alta verso il bordo sinistro del "
                 "foglio, dove solo così entra nella cella. Sotto il foglio scelto, la scheda "
                 "dice quante etichette ci stanno e avvisa se qualche cella esce dal foglio."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Prima posizione è la cella in cui va la prima etichetta (1 è in alto a "
                 "sinistra, poi si prosegue lungo la riga): serve a finire un foglio già usato "
                 "in parte, e a ogni stampa torna a 1. Le copie scelte nella scheda Copie sono "
                 "il numero delle etichette: 10 copie su un foglio da 4, dalla posizione 1, "
                 "stampano tre fogli, con 4, 4 e 2 etichette."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Correzione stampante sposta tutto ciò che si stampa sulla stampante scelta "
                 "nella finestra, fino a 10 mm, in decimi di millimetro: X verso destra e Y "
                 "verso il basso (un valore negativo sposta a sinistra o in alto). Ogni "
                 "stampante conserva la sua correzione; un file PDF si scrive senza "
                 "correzione."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Per trovare i valori giusti, premere Stampa foglio di prova: si stampa un "
                 "foglio con il contorno delle celle e il loro numero, una crocetta su ogni "
                 "angolo delle celle e i righelli millimetrati lungo il bordo superiore e "
                 "sinistro, con la correzione indicata. Appoggiarlo su un foglio di etichette "
                 "controluce, oppure misurare dal bordo del foglio con un righello: se le "
                 "crocette cadono 1 mm a destra degli angoli delle etichette, diminuire X di 1; "
                 "se cadono 1 mm troppo in alto, aumentare Y di 1. Stampato il foglio di prova, "
                 "la finestra di stampa ricompare."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Le scelte si conservano nel file Brindora.ini della cartella del programma. "
                 "Anteprima mostra l'etichetta sul foglio scelto l'ultima volta, nella prima "
                 "cella; il riepilogo dell'archivio si stampa come sempre, su un foglio A4 "
                 "orizzontale."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Le etichette di molte schede si stampano anche da un terminale, senza aprire "
                 "le finestre: brindora --stampa verticali --schede 3,5-9 --copie 12 --foglio "
                 "a4-4 stampa 12 etichette di ciascuna delle schede 3 e da 5 a 9 dell'archivio "
                 "verticale, su fogli A4 da 4 etichette. Senza --schede si stampano tutte le "
                 "schede; senza --foglio vale il foglio scelto l'ultima volta nella finestra di "
                 "stampa; --prima-posizione indica la prima cella, --stampante la stampante "
                 "(altrimenti quella predefinita del sistema, con la sua correzione) e --pdf un "
                 "file PDF in cui scrivere i fogli. brindora --help elenca tutte le opzioni."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Le stampanti di etichette a rotolo stampano una etichetta dopo l'altra. Per "
                 "loro, nel riquadro Foglio si sceglie Rotolo (una etichetta per pagina): ogni "
                 "etichetta è una pagina grande esattamente quanto l'etichetta, che la "
                 "stampante riceve come formato personalizzato (per un'etichetta verticale, "
                 "Custom.95x120mm). Alimentazione dice quale lato dell'etichetta entra per primo "
                 "nella stampante, e quindi la larghezza della pagina: lato corto (la scelta "
                 "proposta) oppure lato lungo; dove serve, l'etichetta viene ruotata di un quarto "
                 "di giro, e sotto il riquadro la scheda dice la misura della pagina. Le copie "
                 "sono le etichette, la correzione della stampante vale come per i fogli e il "
                 "foglio di prova si stampa su una pagina del rotolo. Da un terminale si sceglie "
                 "con --foglio rotolo, con l'alimentazione conservata in Brindora.ini."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Per preparare una stampante a rotolo: installarne il driver, cioè una coda di "
                 "stampa CUPS con il file PPD del produttore, oppure una coda IPP Everywhere se "
                 "la stampante la offre da sé, oppure LPrint per molte stampanti Zebra e DYMO; "
                 "controllare che il driver accetti formati personalizzati grandi quanto "
                 "l'etichetta e che il rotolo sia largo abbastanza per il lato che entra per "
                 "primo; nella finestra di stampa scegliere la stampante, Rotolo e "
                 "l'alimentazione indicata dal manuale della stampante; stampare il foglio di "
                 "prova e regolare la correzione finché le crocette cadono sugli angoli "
                 "dell'etichetta."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Per far stampare le etichette da una tipografia, la finestra Stampa etichetta "
                 "ha il pulsante PDF per la tipografia…: scrive un file PDF con una pagina per "
                 "l'etichetta e, se la scheda ne ha una, una per la retro-etichetta. L'etichetta "
                 "è a grandezza reale, con l'abbondanza del suo modello (3 mm se non ne ha) e i "
                 "segni di taglio agli angoli, fuori dall'abbondanza; la grafica di sfondo "
                 "continua nell'abbondanza. Con In CMYK (PDF/X-3) il file viene convertito in "
                 "CMYK da Ghostscript; senza Ghostscript la casella lo dice e non si può "
                 "scegliere. Un logo o un'immagine che a quella misura si stamperebbe sotto i "
                 "300 dpi viene segnalato. Da un terminale: --tipografia seguito dal nome del "
                 "file, con --cmyk per il CMYK."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Le bottiglie si possono numerare. Un testo dell'etichetta, una riga della "
                 "scheda o un testo fisso del modello, può contenere {numero}, il numero della "
                 "bottiglia; {numero:4}, lo stesso con gli zeri davanti fino a 4 cifre (0153); "
                 "{totale}, le bottiglie del lotto (3.000); {lotto}, il lotto della scheda; "
                 "{annata}, l'annata che l'etichetta scrive; {data}, il giorno della stampa "
                 "(17/12/2026). Per esempio: Bottiglia N. {numero:4} di {totale}. Ogni copia è "
                 "una bottiglia: il fronte e il retro di una copia hanno lo stesso numero. I "
                 "numeri proseguono per scheda e lotto da una stampa all'altra, come li "
                 "conserva il registro delle stampe, e non si ripetono, neppure stampando da "
                 "più postazioni che usano la stessa cartella del programma."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "La prima volta che si numera un lotto di una scheda, Brindora chiede da che "
                 "numero comincia: 1, oppure, per un lotto di cui altrove si sono già stampate "
                 "bottiglie, il numero che segue. {totale} è il valore di Bottiglie del lotto "
                 "nella finestra della retro-etichetta; se manca, quello dell'ultima stampa "
                 "dello stesso lotto; altrimenti Brindora lo chiede. Una scheda nuova va "
                 "salvata prima di stampare bottiglie numerate. L'anteprima mostra i numeri "
                 "della prossima stampa ma non ne consuma nessuno, come il foglio di prova; il "
                 "PDF per la tipografia è una bottiglia. Da un terminale non si chiede nulla: i "
                 "numeri proseguono dal registro; --numera seguito da un numero li fa ripartire "
                 "da quel numero (per un lotto cominciato altrove), purché superi l'ultimo che il "
                 "registro ha per quella scheda e quel lotto; un'etichetta con {totale} che né "
                 "la retro-etichetta né il registro dicono non si stampa."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Ogni stampa, dalla finestra di stampa, come PDF per la tipografia o da un "
                 "terminale, aggiunge una riga per scheda al registro delle stampe, il file "
                 "Registro_stampe.csv della cartella del programma, una volta che la stampa è "
                 "andata a buon fine: data e ora, archivio, scheda, prodotto, lotto, lato, "
                 "copie, dal numero e al numero delle bottiglie, foglio, stampante o file, se il "
                 "controllo dell'etichetta aveva segnalazioni e le bottiglie del lotto. Le righe "
                 "si aggiungono soltanto, non si cambiano mai. Il pulsante Registro stampe… "
                 "della finestra Stampa etichetta apre la finestra Registro stampe: le stampe, "
                 "dalla più recente, si restringono per Scheda, Lotto (i lotti che contengono il "
                 "testo scritto) e date, Dal e Al; Esporta… scrive le righe mostrate in un file "
                 "CSV nel formato del registro. Se il registro non si apre, le bottiglie "
                 "numerate non si stampano; le altre etichette sì, con un avviso."),
         }},

        {HelpTopic::LabelCheck,
         QT_TRANSLATE_NOOP("Guida", "Controllo dell'etichetta"),
         {
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Brindora controlla ogni etichetta secondo le norme dell'Unione Europea "
                 "sull'etichettatura del vino e segnala che cosa manca, che cosa è scritto in "
                 "una forma che le norme non ammettono, che cosa si stampa troppo piccolo e che "
                 "cosa è più largo del suo riquadro. I rilievi sono consigli, non un parere "
                 "legale."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Nella finestra delle etichette, sotto l'anteprima, una riga dice che cosa "
                 "trova il controllo sulla scheda a schermo, un attimo dopo che si smette di "
                 "scrivere: per esempio \"3 rilievi sull'etichetta\" con un segnale di avviso, "
                 "oppure \"Nessun rilievo sull'etichetta\" con un segno di spunta verde. Un clic "
                 "sulla riga apre l'elenco dei rilievi: ognuno nomina la sua riga, e scegliendolo "
                 "il cursore va in quella casella (per un'indicazione che manca, nella prima "
                 "riga vuota)."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Anche Anteprima mostra il controllo, sotto il foglio: una frase per ogni "
                 "rilievo, con il segnale di avviso, oppure \"Nessun rilievo\" con il segno di "
                 "spunta verde."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Il controllo legge i nove testi stampati, senza badare a maiuscole e "
                 "minuscole, e cerca: la categoria o la denominazione (Vino rosso, DOC, DOCG, "
                 "IGT...); il titolo alcolometrico con \"% vol\", in unità o mezze unità (13% "
                 "vol, 13,5% vol); il volume nominale (750 ml, 75 cl, 0,75 l); l'imbottigliatore "
                 "(Imbottigliato da...); gli allergeni (Contiene solfiti); la provenienza "
                 "(Prodotto in Italia, Vino d'Italia); sugli spumanti, il tenore di zuccheri "
                 "(brut, extra dry, dolce...); il valore energetico (kcal o kJ), che non serve "
                 "con un'annata fino al 2022; il lotto della scheda, oppure L seguito da un "
                 "codice."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Il controllo misura anche i testi nei caratteri con cui vengono stampati: la x "
                 "minuscola di ogni testo che porta un'indicazione obbligatoria deve essere alta "
                 "almeno 1,2 mm, le cifre del volume almeno 4 mm da 20 a 100 cl (6 mm oltre 100 "
                 "cl, 3 mm da 5 a 20 cl) e la lettera \"e\" accanto al volume almeno 3 mm; il "
                 "rilievo dice dove scrivere il volume perché sia alto abbastanza. Ogni testo "
                 "più largo del suo riquadro viene segnalato, con il riquadro, i millimetri che "
                 "sporgono e dove la stampa lo taglia."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Un intero archivio si controlla anche da un terminale, senza finestre: "
                 "brindora --verifica verticali (oppure --verifica orizzontali) legge l'archivio "
                 "accanto al programma, senza cambiarlo, e scrive una riga per ogni rilievo, con "
                 "la posizione della scheda, il prodotto e il rilievo, e infine un riepilogo."),
         }},

        {HelpTopic::BackLabel,
         QT_TRANSLATE_NOOP("Guida", "La retro-etichetta"),
         {
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Dall'8 dicembre 2023 un vino dell'Unione Europea deve indicare in etichetta il "
                 "valore energetico e dare l'elenco degli ingredienti e la dichiarazione "
                 "nutrizionale, in etichetta o con un'etichetta elettronica; gli imballaggi "
                 "italiani devono portare anche l'etichettatura ambientale. Tutto questo va di "
                 "solito sulla retro-etichetta, che Brindora compone per ogni scheda: il "
                 "pulsante Retro accanto alle note (o Ctrl+R) apre la sua finestra."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Gli Ingredienti si scelgono dall'elenco dei termini con cui la norma europea "
                 "li chiama: scrivendo nella casella di ricerca compaiono quelli che "
                 "corrispondono, per nome, sigla (MCR, CMC, CO2) o numero E (E 334); le frecce "
                 "scelgono e Invio aggiunge. Su, Giù e il trascinamento li mettono in ordine di "
                 "peso. In stampa ogni termine va dopo la sua categoria (\"conservanti e "
                 "antiossidanti: anidride solforosa\") e gli allergeni (solfiti, uovo, latte) "
                 "vanno in grassetto; da essi la retro-etichetta ricava la dicitura \"Contiene "
                 "...\", unita a quella del fronte. Aggiungi come testo libero mette una voce "
                 "così come è scritta: non è mai trattata come allergene e il controllo la "
                 "segnala. Le schede delle versioni precedenti, con gli ingredienti scritti a "
                 "mano, vengono lette nei termini dell'elenco: la finestra dice cosa ha letto e "
                 "il testo resta com'era finché non si preme Applica e chiudi. Il testo libero "
                 "della retro-etichetta è per le parole della cantina e per la temperatura di "
                 "servizio."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Dal titolo alcolometrico e dagli zuccheri residui, e se li si conosce "
                 "dall'acidità totale e dal glicerolo, Brindora calcola il valore energetico per "
                 "100 ml con i fattori del regolamento (UE) 1169/2011 (alcol 29 kJ o 7 kcal per "
                 "grammo, zuccheri 17 kJ o 4 kcal, acidi organici 13 kJ o 3 kcal, glicerolo 10 kJ "
                 "o 2,4 kcal) e lo arrotonda come indicano le linee guida della Commissione; "
                 "calcola anche carboidrati e zuccheri. Le cifre calcolate si vedono accanto a "
                 "quelle della dichiarazione nutrizionale, dove si possono scrivere cifre "
                 "proprie; grassi, acidi grassi saturi, proteine e sale possono essere segnati "
                 "come \"quantità trascurabili\", che la retro-etichetta dice in una frase sotto "
                 "la tabella."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Nell'Imballaggio si sceglie per bottiglia, tappo, capsula, gabbietta ed "
                 "etichetta il materiale, con il suo codice (vetro GL 71, sughero FOR 51, "
                 "alluminio ALU 41...) e la raccolta a cui va; la retro-etichetta li stampa in una "
                 "tabella con i loro disegni, seguita dalla frase \"Verifica le disposizioni del "
                 "tuo Comune.\". L'imbottigliatore, il lotto e il volume vengono presi dai testi "
                 "del fronte."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Nel Codice EAN si scrive il codice a barre che le casse dei negozi leggono: le "
                 "sue 13 cifre, oppure le prime 12, e Brindora calcola la cifra di controllo e "
                 "completa il codice. Lettere, cifre in più o in meno e una cifra di controllo "
                 "sbagliata vengono segnalate sotto la casella. Con \"Stampa il codice a barre\" "
                 "la retro-etichetta lo stampa nel suo angolo, con le cifre e i margini bianchi, "
                 "grande quanto l'angolo permette tra l'80 e il 100 % della grandezza nominale, "
                 "mai tagliato in altezza."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Con \"Etichetta elettronica (QR code)\" la retro-etichetta stampa un QR code con "
                 "la didascalia \"Ingredienti e valori nutrizionali\": gli ingredienti e la "
                 "dichiarazione nutrizionale passano alla sua pagina web, mentre il valore "
                 "energetico e gli allergeni restano stampati. Il codice porta all'indirizzo "
                 "scritto una volta per tutte con \"Indirizzo delle pagine...\" (per esempio "
                 "https://www.cantinarossi.it/etichette/), seguito dal nome della pagina della "
                 "scheda e del suo lotto (v-0012-L24-07.html per la scheda verticale 12, lotto "
                 "L24-07): un lotto nuovo ha una pagina nuova, e le bottiglie dei lotti già "
                 "venduti continuano a mostrare la loro. Una scheda non ancora salvata "
                 "non ha posizione, e il suo QR code si stampa dal primo salvataggio."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Genera pagine scrive nella cartella E-label del programma una pagina per ogni "
                 "scheda salvata con l'etichetta elettronica, in italiano e nelle lingue scelte "
                 "in Indirizzo delle pagine (inglese, tedesco e francese finché non se ne "
                 "scelgono altre; inglese, tedesco, francese, spagnolo, olandese e polacco sono "
                 "tradotte per intero, nelle altre ciò che manca resta in italiano e il "
                 "controllo lo dice), con un menu delle lingue in alto, e l'indice index.html; le "
                 "pagine non hanno script, cookie né pubblicità e si "
                 "leggono bene sul telefono. La cartella va copiata così com'è nel sito, "
                 "all'indirizzo delle pagine. Quando una scheda cambia, il controllo "
                 "dell'etichetta avverte che la sua pagina va generata di nuovo."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Pubblica mette le pagine nel sito senza copiarle a mano: le scrive come Genera "
                 "pagine e invia solo quelle cambiate dall'ultima volta, ognuna sotto un nome "
                 "provvisorio che diventa il suo solo quando è arrivata intera, e l'indice per "
                 "ultimo. Dove metterle si scrive una volta, in \"Indirizzo delle pagine...\", "
                 "come indirizzo di pubblicazione: sftp://nome@server/cartella/ entra con la "
                 "chiave SSH dell'utente (~/.ssh/id_ed25519, id_ecdsa o id_rsa) e solo in un "
                 "server la cui chiave è già in ~/.ssh/known_hosts (la si aggiunge una volta "
                 "entrando con ssh, oppure con ssh-keyscan server >> ~/.ssh/known_hosts dopo "
                 "averla confrontata con quella che dà chi gestisce il sito); "
                 "https://nome@server/cartella/ "
                 "usa WebDAV, con la password chiesta la prima volta e, se si vuole, ricordata "
                 "nel portachiavi del desktop, mai in un file. Poi Brindora rilegge ogni pagina "
                 "all'indirizzo del suo QR code e dice, pagina per pagina, se il sito la dà come "
                 "è stata generata; il controllo dell'etichetta avverte di quelle che non lo "
                 "sono. Annulla ferma la pubblicazione tra un file e l'altro. Le pagine di una "
                 "scheda ritirata, o con l'etichetta elettronica tolta, escono dall'indice ma "
                 "restano nel sito per le bottiglie già vendute: si tolgono solo con \"Togli dal "
                 "sito...\" nella finestra della pubblicazione. Da un terminale, brindora "
                 "--pagine scrive le pagine e brindora --pubblica le pubblica."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "La retro-etichetta si conserva con la scheda quando si preme Salva, in un file "
                 "Retro_<posizione>.ini accanto al logo; Duplica la copia nella nuova scheda. "
                 "Per stamparla, la scheda Etichette della finestra di stampa offre \"Stampa: "
                 "Fronte\", \"Retro\" oppure \"Fronte e retro\": con entrambi ogni fronte è "
                 "seguito dal suo retro nella casella successiva del foglio (o nel foglio "
                 "successivo, con un'etichetta per foglio), e l'anteprima mostra lo stesso. Da un "
                 "terminale, brindora --stampa accetta --lato fronte, retro oppure entrambi."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Il controllo dell'etichetta legge insieme fronte e retro: un'indicazione "
                 "presente sull'uno o sull'altro vale per la bottiglia, e segnala le caselle "
                 "della retro-etichetta che non riescono a stampare tutto il loro testo anche "
                 "con i caratteri più piccoli ammessi."),
         }},

        {HelpTopic::Design,
         QT_TRANSLATE_NOOP("Guida", "Il modello dell'etichetta"),
         {
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Ogni scheda stampa la sua etichetta in un modello: dove sta ogni riquadro "
                 "dell'etichetta e come si stampa (carattere, dimensione, colore, allineamento), "
                 "una grafica di sfondo e testi e immagini fissi, uguali su ogni scheda (un "
                 "motto, una medaglia, un secondo logo). La casella Modello, sulla fascia delle "
                 "note, sceglie il modello della scheda con un clic: l'etichetta sulla destra "
                 "della finestra si mostra subito nel modello, e l'anteprima, la stampa, i fogli "
                 "di etichette e la stampa da terminale lo seguono."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Il pulsante Modello accanto alla casella (o Ctrl+M) apre la finestra del "
                 "modello, dove il modello si disegna con il mouse e la tastiera sull'etichetta "
                 "della scheda sullo schermo; un testo che la scheda lascia vuoto vi compare in "
                 "grigio, con un esempio. Lo zoom (Adatta, 100 %, 200 %, 400 %, anche con Ctrl e "
                 "la rotella del mouse), i righelli in millimetri e la griglia (di 1 o 5 mm, a "
                 "cui gli oggetti si agganciano) aiutano a misurare; la linea verde tratteggiata "
                 "segna l'area sicura, 3 mm dentro il bordo di taglio, e quella rossa, quando lo "
                 "sfondo ha un'abbondanza, fin dove lo sfondo va oltre il taglio."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Un clic sceglie un oggetto; Maiusc+clic, o un rettangolo tracciato con il mouse, "
                 "ne sceglie più d'uno, e Tab e Maiusc+Tab li scorrono dal fondo in su. Un "
                 "oggetto scelto si sposta trascinandolo o con le frecce (0,1 mm; con Maiusc "
                 "1 mm) e si ridimensiona con le maniglie agli angoli e sui lati. Mentre si "
                 "trascina, una linea viola mostra dove l'oggetto si allinea al centro o ai bordi "
                 "dell'etichetta o a un altro oggetto, e lì si aggancia; con Alt si sposta "
                 "libero. L'elenco a destra mostra tutti gli oggetti, anche quelli nascosti, con "
                 "la casella che li mostra o li nasconde; sotto, le proprietà degli oggetti "
                 "scelti: posizione e misure in millimetri, carattere (prima quelli della "
                 "cartella dei modelli), dimensione, grassetto, corsivo, colore (tra i colori "
                 "personalizzati, quelli già usati nel modello), allineamento, che cosa fa un "
                 "testo che non entra, i colori delle fasce e l'immagine; con più oggetti scelti, "
                 "quello che hanno in comune."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "I comandi in alto allineano gli oggetti scelti (tra loro, o uno solo "
                 "sull'etichetta), li centrano sull'etichetta, li portano avanti o indietro, "
                 "aggiungono un testo o un'immagine fissi, rimuovono gli oggetti aggiunti (un "
                 "testo della scheda si nasconde soltanto; il tasto Canc fa lo stesso) e "
                 "rimettono gli oggetti scelti, o tutto il modello, come nello Standard; il "
                 "riquadro Sfondo del modello carica e toglie la grafica di sfondo e ne fissa "
                 "l'abbondanza. Ogni modifica si annulla con Ctrl+Z e si ripete con Ctrl+Y (o "
                 "Ctrl+Maiusc+Z): un trascinamento intero è un passo solo. La riga in basso è il "
                 "controllo dell'etichetta, come nella finestra delle schede: dice subito se un "
                 "testo spostato non entra più, esce dall'etichetta, è troppo vicino al bordo o "
                 "si legge a fatica su quello che ha sotto."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Nuovo comincia un modello dallo Standard, con il nome che gli si dà; Salva "
                 "(Ctrl+S) lo scrive nella cartella dei modelli e Salva come con un altro nome. I "
                 "modelli Standard non cambiano mai: modificati, si salvano con un nome della "
                 "cantina. Rinomina cambia il nome anche nelle schede che usano il modello; "
                 "Elimina dice quali schede lo usano e le fa passare al modello che si sceglie, "
                 "prima di eliminarlo. Le immagini e lo sfondo scelti nella finestra vengono "
                 "copiati nella cartella dei modelli. Chiudendo la finestra con modifiche "
                 "non salvate, Brindora chiede se salvarle; la scheda prende il modello con cui "
                 "si lascia la finestra."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Standard è l'etichetta come Brindora l'ha sempre stampata. Standard, testi "
                 "adattati ha lo stesso aspetto, ma un testo troppo lungo per il suo riquadro si "
                 "stampa più piccolo invece di essere tagliato (mai sotto 1,2 mm di altezza della "
                 "x, il minimo delle norme), e la riga grande in basso a sinistra ha posto per "
                 "cifre alte 6 mm, come chiede il volume di una magnum. Quando il controllo trova "
                 "un testo tagliato su una scheda nel modello Standard, l'elenco dei rilievi "
                 "finisce con \"Usa il modello con i testi adattati\", che sceglie quel modello "
                 "per la scheda."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "I modelli della cantina sono file di testo, uno per modello (si possono anche "
                 "scrivere a mano), nella cartella "
                 "Modelli_Etichette_Verticali (o Modelli_Etichette_Orizzontali) della cartella "
                 "del programma, con accanto la grafica (un'immagine PNG, JPEG o SVG, oppure la "
                 "prima pagina di un PDF), le immagini e i file dei caratteri che usano: così "
                 "una cartella del programma su un disco condiviso porta con sé i suoi modelli "
                 "interi. Il file README del programma descrive ogni voce del file."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Il modello fa parte della scheda: Salva lo conserva (nel file della "
                 "retro-etichetta della scheda, non nel suo record), Duplica lo copia e una "
                 "scheda nuova prende il modello scelto per ultimo. Un modello il cui file manca "
                 "o è danneggiato, o che nomina un'immagine o un carattere che non c'è, viene "
                 "segnalato quando la scheda compare: l'etichetta si stampa nel modello Standard, "
                 "o con il carattere che ne prende il posto, e la scheda conserva il nome del suo "
                 "modello, così rimettendo a posto il file il modello torna."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Il controllo dell'etichetta misura i testi come si stampano nel modello, e "
                 "segnala un testo che esce dall'etichetta, che sta a meno di 2 mm dal bordo, "
                 "dove il taglio può portarlo via, o che si legge a fatica perché ha troppo poco "
                 "contrasto con quello che ha sotto (meno di 3:1): le norme chiedono che le "
                 "indicazioni obbligatorie siano facilmente leggibili."),
             QT_TRANSLATE_NOOP(
                 "Guida",
                 "Da terminale, brindora --stampa verticali --modello \"Standard, testi "
                 "adattati\" stampa tutte le etichette in quel modello invece che nel modello di "
                 "ogni scheda."),
         }},
    };
    return entries;
}

const Entry& EntryOf(HelpTopic topic) {
    for (const Entry& entry : Entries()) {
        if (entry.Topic == topic)
            return entry;
    }
    // A value of HelpTopic without its entry is a slip in this file, never the user's doing.
    qFatal("help topic %d has no entry", int(topic));
}

QString ParagraphText(const char* paragraph) {
    QString text = Tr(paragraph);
    if (paragraph == PasswordParagraph)
        text = text.arg(QString::fromUtf8(Settings::InitialPassword));
    return text;
}

} // namespace

QString HelpTopicText::Text() const {
    return Paragraphs.join(QStringLiteral("\r\n\r\n"));
}

QList<HelpTopic> HelpTopics() {
    QList<HelpTopic> topics;
    for (const Entry& entry : Entries())
        topics << entry.Topic;
    return topics;
}

QList<HelpPart> HelpParts(HelpTopic topic) {
    QList<HelpPart> parts;
    for (const Item& item : EntryOf(topic).Items) {
        if (item.Included) {
            parts.append(HelpPart{{}, item.Included});
            continue;
        }
        if (parts.isEmpty() || parts.last().Included)
            parts.append(HelpPart{});
        parts.last().Paragraphs << ParagraphText(item.Paragraph);
    }
    return parts;
}

HelpTopicText HelpText(HelpTopic topic) {
    HelpTopicText text{Tr(EntryOf(topic).Title), {}};
    for (const HelpPart& part : HelpParts(topic))
        text.Paragraphs << (part.Included ? HelpText(*part.Included).Paragraphs : part.Paragraphs);
    return text;
}
