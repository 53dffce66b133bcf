/*
 * Turns the system language, helped by a stored country code, into five button pictures and six
 * dialog texts. A constant table holds the choices; rowFor scans it from the top, and onCreate
 * applies the chosen row, first to the sprites and afterwards to the public text fields. A text is
 * either written in the table or names a text resource that is read through the engine's content
 * service. Code that wants the finished strings reads them from the fields, so it must wait until
 * onCreate has run.
 */
#include "shell/languageSelector.h"

#include "platform/core/content.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/services/settings.h"

#include <array>
#include <stdexcept>
#include <string_view>

namespace bookar {

namespace {

// A dialog text: built in, or the path of a text resource.
struct DialogText {
    // Used when resource is empty. The table fills these views from string literals, which live as
    // long as the program, so no characters are copied until onCreate builds its strings.
    std::string_view builtIn;
    std::string_view resource;
};
// These two helpers fill one member and leave the other empty, which is how onCreate tells the two
// kinds apart. Being constexpr, they let the whole table be a compile-time constant.
constexpr DialogText text(std::string_view builtIn) { return {builtIn, {}}; }
constexpr DialogText fromResource(std::string_view path) { return {{}, path}; }

// Holds what a language changes. The index in texts is the only link between a string and its
// meaning, so each row must keep the order given below, which onCreate relies on when it moves the
// strings into the fields.
struct LanguageRow {
    std::string_view language;  // empty: any language
    std::string_view suffix;    // of the five picture names
    std::string_view logLine;   // written before the pictures change, when not empty
    // pageSaved, samplePage, OK, error, internetError, dismiss
    std::array<DialogText, 6> texts;
};

// Tried in order; the first match wins. Indonesian also matches a stored "MY".
constexpr std::string_view malayLanguage = "Indonesian";
// The row with an empty language matches everything, so it has to stay last: a row placed after it
// would never be reached. It shares the suffix "Eng" with the English row but has its own
// samplePage text. A row may mix both kinds of text, as the Japanese one does with a built-in "OK"
// among resources.
constexpr LanguageRow rows[] = {
    {"Italian", "Ita", "",
     {text("Pagina salvata"),
      text("Nella tua galleria fotografica è stata salvata una pagina d’esempio. Stampala o guardala sullo "
           "schermo per provare l’App."),
      text("OK"), text("Errore!"), text("Verifica che la connessione internet sia attiva."), text("Chiudi")}},
    {"French", "Fr", "",
     {text("Page sauvegardée"),
      text("La page a été sauvegardée dans ta galerie de photos. Tu peux l’imprimer ou bien la regarder sur ton "
           "écran."),
      text("D'accord"), text("Erreur!"), text("Vérifie que ta connection Internet fonctionne bien."),
      text("Fermer")}},
    {"Turkish", "Turk", "",
     {text("Kaydedilmiş Sayfa"),
      text("Örnek sayfa, fotoğraf kütüphanenize kaydedilmiştir. Yazıcınızdan sayfanın çıktısını alabilir ya da "
           "uygulamayı denemek üzere ekran üzerinde görüntüleyebilirsiniz."),
      text("Kapalı"), text("Hata!"), text("Lütfen İnternet bağlantınızı kontrol edin."), text("Kapalı")}},
    {"Korean", "Kor", "",
     {fromResource("KR/pagesavedkr"), fromResource("KR/samplepagekr"), fromResource("KR/okkr"),
      fromResource("KR/errorkr"), fromResource("KR/interneterrorkr"), fromResource("KR/dismisskr")}},
    {"Spanish", "Spa", "",
     {text("Página Guardada"),
      text("Una página de ejemplo ha sido guardada en tu biblioteca fotográfica. Imprímela y obsérvala con tu "
           "pantalla para probar la aplicacion."),
      text("OK"), text("¡Error!"), text("Por favor, verifica tu conexión a Internet"), text("Concluir")}},
    {"Finnish", "Fin", "",
     {text("Sivu tallennettu"),
      text("Testisivu on tallennettu kuvakirjastoosi (photo library). Tulosta se tai avaa ruudulle ja kokeile "
           "sovellusta."),
      text("OK"), text("Virhe!"), text("Tarkista, että verkkoyhteys toimii."), text("piilota")}},
    {"Dutch", "Dutch", "",
     {text("Pagina opgeslagen"),
      text("Een voorbeeldpagina is opgeslagen in je beeldbibliotheek. Je kunt hem afdrukken of op je beeldscherm "
           "bekijken om de app uit te proberen."),
      text("OK"), text("Foutmelding!"), text("Controleer je internetverbinding."), text("Annuleren")}},
    {"Japanese", "Jap", "",
     {fromResource("JP/pagesavedjp"), fromResource("JP/samplepagejp"), text("OK"), fromResource("JP/errorjp"),
      fromResource("JP/interneterrorjp"), fromResource("JP/dismissjp")}},
    {"Czech", "Czech", "",
     {text("Uložená stránka"),
      text("Do knihovny fotografií byla uložena ukázková stránka. Jestli si chceš aplikaci vyzkoušet, vytiskni ji "
           "nebo ji zobraz na obrazovce."),
      text("OK"), text("Chyba!"), text("Zkontroluj prosím připojení k internetu."), text("Zavrieť")}},
    {"Slovak", "Slov", "",
     {text("Uložená stránka"),
      text("Vzorová stránka bola uložená do knižnice fotografií. Ak chcete aplikáciu vyskúšať, stránku vytlačte "
           "alebo ju zobrazte na obrazovke."),
      text("OK"), text("Chyba!"), text("Skontrolujte nastavenie pripojenia k internetu."), text("Zavrieť")}},
    {"Thai", "Thai", "",
     {fromResource("TH/pagesavedth"), fromResource("TH/samplepageth"), fromResource("TH/okth"),
      fromResource("TH/errorth"), fromResource("TH/interneterrorth"), fromResource("TH/dismissth")}},
    {malayLanguage, "Mal", "",
     {text("Halaman Disimpan"),
      text("Sampel halaman tersimpan dalam photo library. Cetak atau lihat halaman itu pada skrin untuk mencuba "
           "app"),
      text("OK"), text("Kesilapan"), text("Sila periksa sambungan internet anda."), text("OK")}},
    {"Danish", "Dan", "",
     {text("Siden er gemt"),
      text("En prøveside er gemt i dit fotoarkiv. Prøv app’en ved at udskrive den eller se den på en skærm."),
      text("OK"), text("Fejl!"), text("Tjek din internetforbindelse."), text("Luk")}},
    {"German", "Ger", "",
     {text("Seite speichern"),
      text("Möchtest du eine Buchseite in deiner Bildergalerie speichern? Um die App auszuprobieren, musst du sie "
           "nur noch ausdrucken!"),
      text("OK"), text("Fehler!"), text("Bitte prüfe deine Verbindung zum Internet"), text("Schließen")}},
    {"English", "Eng", "",
     {text("Paged Saved"),
      text("AR Triggers have been saved to your photo library. Print it out or view it on a screen to try out the "
           "app."),
      text("OK"), text("Error!"), text("Please check your internet connection."), text("Dismiss")}},
    {"ChineseTraditional", "Tw", "Chinese Traditional",
     {fromResource("TW/pagesavedtw"), fromResource("TW/samplepagetw"), fromResource("TW/oktw"),
      fromResource("TW/errortw"), fromResource("TW/interneterrortw"), fromResource("TW/dismisstw")}},
    {"ChineseSimplified", "CN", "Chinese Simplified",
     {fromResource("CN/pagesavedcn"), fromResource("CN/samplepagecn"), fromResource("CN/okcn"),
      fromResource("CN/errorcn"), fromResource("CN/interneterrorcn"), fromResource("CN/dismisscn")}},
    {"Portuguese", "Por", "",
     {text("Página salva"),
      text("Uma página de teste foi salva na sua galeria de fotos. Imprima-a ou abra-a em tela para testar o app."),
      text("OK"), text("Erro!"), text("Verifique sua conexão à internet."), text("Demitir")}},
    {"Norwegian", "Nor", "",
     {text("Lagre siden"),
      text("Eksempelsiden har blitt lagret i bildegalleriet ditt. Skriv det ut eller se på det på skjermen for å "
           "prøve ut appen."),
      text("OK"), text("Feil!"), text("Vennligst sjekk din internettforbindelse."), text("Lukke")}},
    {"Greek", "GR", "",
     {text("Αποθηκευμένη Σελίδα"),
      text("Η σελίδα έχει αποθηκευτεί στον φάκελο Συλλογή Φωτογραφιών σας. Τυπώστε την ή ανοίξτε την στην οθόνη, "
           "για να δοκιμάσετε την εφαρμογή."),
      text("OK"), text("Σφάλμα!"), text("Παρακαλούμε ελέγξτε τη σύνδεσή σας στο δίκτυο."), text("ΚΛΕΙΣΙΜΟ")}},
    {"", "Eng", "",
     {text("Paged Saved"),
      text("Sample page has been saved to your photo library. Print it out or view it on a screen to try out the "
           "app."),
      text("OK"), text("Error!"), text("Please check your internet connection."), text("Dismiss")}},
};

// Checks language and country in the same pass, so a row's position decides which of the two wins.
// With country "MY", "Thai" returns the Thai row, which stands before the Malay one, while
// "Danish" and "English" return the Malay row, because the scan meets it before theirs. With
// another country "Danish" gets its own row, and an unlisted language falls to the last one.
const LanguageRow& rowFor(std::string_view language, std::string_view country) {
    for (const LanguageRow& row : rows) {
        if (row.language.empty() || row.language == language) return row;
        // Reached only when the row's language did not match; at rows other than the Malay one the
        // country has no effect.
        if (row.language == malayLanguage && country == "MY") return row;
    }
    return rows[std::size(rows) - 1];
}

}  // namespace

// country_ is not registered, since onCreate fills it from the settings.
void languageSelector::describe(TypeBuilder<languageSelector>& type) {
    type.name("languageSelector")
        .field("play", &languageSelector::play)
        .field("howTo", &languageSelector::howTo)
        .field("getTheBook", &languageSelector::getTheBook)
        .field("tryTheApp", &languageSelector::tryTheApp)
        .field("buyTheBook", &languageSelector::buyTheBook)
        .field("pageSaved", &languageSelector::pageSaved)
        .field("samplePage", &languageSelector::samplePage)
        .field("OK", &languageSelector::OK)
        .field("error", &languageSelector::error)
        .field("internetError", &languageSelector::internetError)
        .field("dismiss", &languageSelector::dismiss);
}

// Works in three steps: the pictures, then the texts gathered in a local array, then the move into
// the fields. For "German" without the country "MY", the sprites become "playGer", "howGer",
// "getGer", "tryGer" and "buyGer", and the texts come straight from the table.
void languageSelector::onCreate() {
    country_ = engine().settings.getString("CountryCode");
    const LanguageRow& row = rowFor(engine().app.systemLanguage, country_);
    if (!row.logLine.empty()) engine().log.info(row.logLine);

    // Paired by index with the sprites below: "how" belongs to howTo and "try" to tryTheApp. A new
    // button needs an entry at the same place in both arrays, as the loop takes its length from
    // words alone.
    constexpr std::string_view words[] = {"play", "how", "get", "try", "buy"};
    Ref<Sprite>* sprites[] = {&play, &howTo, &getTheBook, &tryTheApp, &buyTheBook};
    for (size_t i = 0; i < std::size(words); ++i) {
        // The first star follows the array's pointer to the Ref, the second goes through the Ref
        // to the sprite itself.
        Sprite& sprite = **sprites[i];
        // The name is set before makePixelPerfect, so that the call works with the new picture
        // rather than the old one.
        sprite.spriteName = std::string(words[i]) + std::string(row.suffix);
        sprite.makePixelPerfect();
    }

    // Every resource is read before any text changes, so a missing one
    // leaves all six as they were.
    std::array<std::string, 6> texts;
    for (size_t i = 0; i < texts.size(); ++i) {
        const DialogText& t = row.texts[i];
        if (t.resource.empty()) {
            texts[i] = t.builtIn;
            continue;
        }
        // An empty optional ends onCreate with an exception, by which time the sprites have
        // already been switched. A resource that loads but holds no characters is accepted.
        std::optional<std::string> loaded = engine().content.text(t.resource);
        if (!loaded) throw std::runtime_error("no text resource \"" + std::string(t.resource) + "\" in the content folders");
        texts[i] = std::move(*loaded);
    }
    // The indexes follow the order of LanguageRow::texts, from 0 for pageSaved to 5 for dismiss.
    pageSaved = std::move(texts[0]);
    samplePage = std::move(texts[1]);
    OK = std::move(texts[2]);
    error = std::move(texts[3]);
    internetError = std::move(texts[4]);
    dismiss = std::move(texts[5]);
}

}  // namespace bookar
