<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="nl_NL">
<context>
    <name>AboutText</name>
    <message>
        <source>Version %1.%2  Build %3</source>
        <translation>Version %1.%2  Build %3</translation>
    </message>
    <message>
        <source>Copyright © %1-%2 Corvane
This software is provided as is, without warranty of any kind.</source>
        <translation>Copyright © %1-%2 Corvane
Diese Software wird ohne Gewähr geliefert, wie sie ist.</translation>
    </message>
</context>
<context>
    <name>BoardAccess</name>
    <message>
        <source>dicht</source>
        <translation>verdeckt</translation>
    </message>
    <message>
        <source>Kaart rij %1, kolom %2: %3</source>
        <translation>Karte Reihe %1, Spalte %2: %3</translation>
    </message>
    <message>
        <source>paar gevonden</source>
        <translation>Paar gefunden</translation>
    </message>
    <message>
        <source>geen paar</source>
        <translation>kein Paar</translation>
    </message>
    <message>
        <source>open, %1</source>
        <translation>offen, %1</translation>
    </message>
    <message>
        <source>weer dicht</source>
        <translation>wieder verdeckt</translation>
    </message>
    <message>
        <source>1 punt</source>
        <translation>1 Punkt</translation>
    </message>
    <message>
        <source>%1 punten</source>
        <translation>%1 Punkte</translation>
    </message>
    <message>
        <source>1 fout</source>
        <translation>1 Fehler</translation>
    </message>
    <message>
        <source>%1 fouten</source>
        <translation>%1 Fehler</translation>
    </message>
    <message>
        <source>paar gevonden, %1</source>
        <translation>Paar gefunden, %1</translation>
    </message>
    <message>
        <source>geen paar, %1, %2</source>
        <translation>kein Paar, %1, %2</translation>
    </message>
    <message>
        <source>Alle paren gevonden, bonus %1, nu %2</source>
        <translation>Alle Paare gefunden, Bonus %1, jetzt %2</translation>
    </message>
    <message>
        <source>Alle paren gevonden, einde van het oefenen</source>
        <translation>Alle Paare gefunden, Ende des Trainings</translation>
    </message>
    <message>
        <source>Eindstand: %1, niveau %2</source>
        <translation>Endstand: %1, Level %2</translation>
    </message>
    <message>
        <source>foto %1</source>
        <translation>Foto %1</translation>
    </message>
    <message>
        <source>gevonden, %1</source>
        <translation>gefunden, %1</translation>
    </message>
</context>
<context>
    <name>CheckScore</name>
    <message>
        <source>Je komt op plaats %1 in de Top 10</source>
        <translation>Du kommst auf Platz %1 der Top 10</translation>
    </message>
    <message>
        <source>Geef je voornaam</source>
        <translation>Gib deinen Vornamen ein</translation>
    </message>
</context>
<context>
    <name>Game</name>
    <message>
        <source>Error: Invalid level!</source>
        <translation>Fehler: Ungültiges Level!</translation>
    </message>
</context>
<context>
    <name>GameRules</name>
    <message>
        <source>Start niveau bonus %1%
<byte value="xd"/>
<byte value="xd"/>Punten : %2
<byte value="xd"/>Bonus : %3
<byte value="xd"/>Totaal : %4</source>
        <translation>Bonus für das Startlevel %1%
<byte value="xd"/>
<byte value="xd"/>Punkte : %2
<byte value="xd"/>Bonus : %3
<byte value="xd"/>Gesamt : %4</translation>
    </message>
    <message>
        <source>Je gaat nu naar niveau %1</source>
        <translation>Weiter geht es mit Level %1</translation>
    </message>
    <message>
        <source> G a m e   o v e r ! </source>
        <translation> S p i e l   v o r b e i ! </translation>
    </message>
</context>
<context>
    <name>HighScoreStore</name>
    <message>
        <source>de map of het bestand is alleen-lezen</source>
        <translation>der Ordner oder die Datei ist schreibgeschützt</translation>
    </message>
    <message>
        <source>de schijf is vol</source>
        <translation>der Datenträger ist voll</translation>
    </message>
    <message>
        <source>het bestand wordt te groot</source>
        <translation>die Datei wird zu groß</translation>
    </message>
    <message>
        <source>er staat een bestand waar een map hoort</source>
        <translation>wo ein Ordner hingehört, liegt eine Datei</translation>
    </message>
    <message>
        <source>het slot %1 blijft bezet</source>
        <translation>die Sperre %1 bleibt belegt</translation>
    </message>
    <message>
        <source>De Top 10 is niet bewaard: het bestand %1 kon niet worden gelezen.</source>
        <translation>Die Top 10 wurde nicht gespeichert: Die Datei %1 konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>De Top 10 is niet bewaard in %1: %2.</source>
        <translation>Die Top 10 wurde nicht in %1 gespeichert: %2.</translation>
    </message>
    <message>
        <source>het bestand is te groot voor een Top 10</source>
        <translation>die Datei ist zu groß für eine Top 10</translation>
    </message>
    <message>
        <source>er staat geen gewoon bestand</source>
        <translation>dort liegt keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>het bestand is beschadigd of onvolledig</source>
        <translation>die Datei ist beschädigt oder unvollständig</translation>
    </message>
    <message>
        <source>er staat een map waar het bestand hoort</source>
        <translation>wo die Datei hingehört, liegt ein Ordner</translation>
    </message>
    <message>
        <source>het bestand is een koppeling naar buiten zijn map</source>
        <translation>die Datei ist ein Link, der aus ihrem Ordner hinausführt</translation>
    </message>
    <message>
        <source>de schijf geeft een lees- of schrijffout</source>
        <translation>der Datenträger meldet einen Lese- oder Schreibfehler</translation>
    </message>
    <message>
        <source>systeemfout %1 (%2)</source>
        <translation>Systemfehler %1 (%2)</translation>
    </message>
    <message>
        <source>Het oude bestand is bewaard als %1.</source>
        <translation>Die alte Datei wurde als %1 aufbewahrt.</translation>
    </message>
    <message>
        <source>Het kon niet opzij worden gezet: %1. De Top 10 wordt daarom niet bewaard.</source>
        <translation>Die Datei konnte nicht beiseitegelegt werden: %1. Die Top 10 wird deshalb nicht gespeichert.</translation>
    </message>
    <message>
        <source>De Top 10 in %1 kon niet worden gelezen: %2.</source>
        <translation>Die Top 10 in %1 konnte nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>De Top 10 is bewaard in %1. Het bestand dat daar stond kon niet worden gelezen (%2) en is bewaard als %3.</source>
        <translation>Die Top 10 wurde in %1 gespeichert. Die Datei, die dort lag, konnte nicht gelesen werden (%2) und wurde als %3 aufbewahrt.</translation>
    </message>
    <message>
        <source>de sleutel is alleen-lezen</source>
        <translation>der Schlüssel ist schreibgeschützt</translation>
    </message>
    <message>
        <source>De oude waarden zijn bewaard onder %1.</source>
        <translation>Die alten Werte wurden unter %1 aufbewahrt.</translation>
    </message>
    <message>
        <source>De Top 10 is niet bewaard: de sleutel %1 kon niet worden gelezen.</source>
        <translation>Die Top 10 wurde nicht gespeichert: Der Schlüssel %1 konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>De Top 10 is bewaard in %1. De waarden die daar stonden konden niet worden gelezen (%2) en zijn bewaard onder %3.</source>
        <translation>Die Top 10 wurde in %1 gespeichert. Die Werte, die dort standen, konnten nicht gelesen werden (%2) und wurden unter %3 aufbewahrt.</translation>
    </message>
</context>
<context>
    <name>PhotoChoice</name>
    <message>
        <source>Kies een map met foto&apos;s</source>
        <translation>Wähle einen Ordner mit Fotos</translation>
    </message>
    <message>
        <source>Foto&apos;s laden…</source>
        <translation>Lade Fotos…</translation>
    </message>
    <message>
        <source>De foto&apos;s uit %1 worden klaargemaakt…</source>
        <translation>Die Fotos aus %1 werden vorbereitet…</translation>
    </message>
    <message>
        <source>Het spel gebruikt de ingebouwde foto&apos;s.</source>
        <translation>Das Spiel verwendet die eingebauten Fotos.</translation>
    </message>
</context>
<context>
    <name>Photos</name>
    <message>
        <source>%1 is niet (meer) te vinden.</source>
        <translation>%1 ist nicht (mehr) zu finden.</translation>
    </message>
    <message>
        <source>%1 kan niet gelezen worden.</source>
        <translation>%1 kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>te groot</source>
        <translation>zu groß</translation>
    </message>
    <message>
        <source>afgebroken</source>
        <translation>abgeschnitten</translation>
    </message>
    <message>
        <source>te klein</source>
        <translation>zu klein</translation>
    </message>
    <message>
        <source>onleesbaar</source>
        <translation>unlesbar</translation>
    </message>
    <message>
        <source>%1 bestanden uit %2</source>
        <translation>%1 Dateien aus %2</translation>
    </message>
    <message>
        <source>%1 heeft te weinig bruikbare foto&apos;s: %2, en er zijn er %3 nodig.</source>
        <translation>%1 hat zu wenige brauchbare Fotos: %2, und es werden %3 gebraucht.</translation>
    </message>
</context>
<context>
    <name>Platform</name>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>„%1“ ist keine gültige ganze Zahl</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
    <message>
        <source>Invalid JPEG picture: no data</source>
        <translation>Ungültiges JPEG-Bild: keine Daten</translation>
    </message>
    <message>
        <source>Invalid JPEG picture: %1</source>
        <translation>Ungültiges JPEG-Bild: %1</translation>
    </message>
    <message>
        <source>Cannot read picture &apos;%1&apos;: %2</source>
        <translation>Das Bild „%1“ kann nicht gelesen werden: %2</translation>
    </message>
</context>
<context>
    <name>Registry</name>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>Die Daten für „%1“ konnten nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Failed to get data for &apos;%1&apos;</source>
        <translation>Die Daten für „%1“ konnten nicht gelesen werden</translation>
    </message>
    <message>
        <source>Invalid data type for &apos;%1&apos;</source>
        <translation>Ungültiger Datentyp für „%1“</translation>
    </message>
</context>
<context>
    <name>TEasterEggsForm</name>
    <message>
        <source>This software is made by</source>
        <translation>Diese Software stammt von</translation>
    </message>
    <message>
        <source>Click here to download the latest version of %1.</source>
        <translation>Hier klicken, um die neueste Version von %1 herunterzuladen.</translation>
    </message>
    <message>
        <source>Information:</source>
        <translation>Information:</translation>
    </message>
    <message>
        <source>Screenshot:</source>
        <translation>Bildschirmfoto:</translation>
    </message>
    <message>
        <source>Download:</source>
        <translation>Download:</translation>
    </message>
</context>
<context>
    <name>THighScoreForm</name>
    <message>
        <source>Top 10</source>
        <translation>Top 10</translation>
    </message>
    <message>
        <source>&amp;Sluiten</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Punten</source>
        <translation>Punkte</translation>
    </message>
    <message>
        <source>Naam</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Niveau</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>Toets %1</source>
        <translation>Taste %1</translation>
    </message>
    <message>
        <source>Rijen met de pijltjestoetsen, sluiten met toets %1</source>
        <translation>Zeilen mit den Pfeiltasten, schließen mit Taste %1</translation>
    </message>
    <message>
        <source>Plaats %1: leeg</source>
        <translation>Platz %1: leer</translation>
    </message>
    <message>
        <source>Plaats %1: %2 punten, niveau %3</source>
        <translation>Platz %1: %2 Punkte, Level %3</translation>
    </message>
    <message>
        <source>Plaats %1: %2 punten, %3, niveau %4</source>
        <translation>Platz %1: %2 Punkte, %3, Level %4</translation>
    </message>
</context>
<context>
    <name>TTwinGlimpseForm</name>
    <message>
        <source>&amp;Spel</source>
        <translation>&amp;Spiel</translation>
    </message>
    <message>
        <source>&amp;Nieuw spel</source>
        <translation>&amp;Neues Spiel</translation>
    </message>
    <message>
        <source>&amp;Oefenen</source>
        <translation>&amp;Training</translation>
    </message>
    <message>
        <source>&amp;Beginner</source>
        <translation>&amp;Anfänger</translation>
    </message>
    <message>
        <source>&amp;Gevorderde</source>
        <translation>&amp;Fortgeschritten</translation>
    </message>
    <message>
        <source>&amp;Expert</source>
        <translation>&amp;Experte</translation>
    </message>
    <message>
        <source>&amp;Top 10</source>
        <translation>&amp;Top 10</translation>
    </message>
    <message>
        <source>&amp;Einde</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Info</source>
        <translation>&amp;Info</translation>
    </message>
    <message>
        <source>Fouten:</source>
        <translation>Fehler:</translation>
    </message>
    <message>
        <source>Punten:</source>
        <translation>Punkte:</translation>
    </message>
    <message>
        <source>Niveau:</source>
        <translation>Level:</translation>
    </message>
    <message>
        <source>Tijd</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>nog 1 seconde</source>
        <translation>noch 1 Sekunde</translation>
    </message>
    <message>
        <source>nog %1 seconden</source>
        <translation>noch %1 Sekunden</translation>
    </message>
    <message>
        <source>Oefenen</source>
        <translation>Training</translation>
    </message>
    <message>
        <source>Foto&apos;s uit een &amp;map…</source>
        <translation>Fotos aus einem &amp;Ordner…</translation>
    </message>
    <message>
        <source>Ingebouwde &amp;foto&apos;s</source>
        <translation>&amp;Eingebaute Fotos</translation>
    </message>
    <message>
        <source>%1, %2, %3, niveau %4</source>
        <translation>%1, %2, %3, Level %4</translation>
    </message>
</context>
<context>
    <name>TfrmAbout</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>More freeware and updates</source>
        <translation>Weitere Freeware und Updates</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
</context>
</TS>
