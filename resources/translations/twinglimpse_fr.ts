<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="nl_NL">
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
Ce logiciel est fourni tel quel, sans garantie d&apos;aucune sorte.</translation>
    </message>
</context>
<context>
    <name>BoardAccess</name>
    <message>
        <source>dicht</source>
        <translation>face cachée</translation>
    </message>
    <message>
        <source>Kaart rij %1, kolom %2: %3</source>
        <translation>Carte ligne %1, colonne %2&#xa0;: %3</translation>
    </message>
    <message>
        <source>paar gevonden</source>
        <translation>paire trouvée</translation>
    </message>
    <message>
        <source>geen paar</source>
        <translation>pas une paire</translation>
    </message>
    <message>
        <source>open, %1</source>
        <translation>face visible, %1</translation>
    </message>
    <message>
        <source>weer dicht</source>
        <translation>de nouveau face cachée</translation>
    </message>
    <message>
        <source>1 punt</source>
        <translation>1 point</translation>
    </message>
    <message>
        <source>%1 punten</source>
        <translation>%1 points</translation>
    </message>
    <message>
        <source>1 fout</source>
        <translation>1 erreur</translation>
    </message>
    <message>
        <source>%1 fouten</source>
        <translation>%1 erreurs</translation>
    </message>
    <message>
        <source>paar gevonden, %1</source>
        <translation>paire trouvée, %1</translation>
    </message>
    <message>
        <source>geen paar, %1, %2</source>
        <translation>pas une paire, %1, %2</translation>
    </message>
    <message>
        <source>Alle paren gevonden, bonus %1, nu %2</source>
        <translation>Toutes les paires trouvées, bonus %1, maintenant %2</translation>
    </message>
    <message>
        <source>Alle paren gevonden, einde van het oefenen</source>
        <translation>Toutes les paires trouvées, fin de l&apos;entraînement</translation>
    </message>
    <message>
        <source>Eindstand: %1, niveau %2</source>
        <translation>Score final&#xa0;: %1, niveau %2</translation>
    </message>
    <message>
        <source>foto %1</source>
        <translation>photo %1</translation>
    </message>
    <message>
        <source>gevonden, %1</source>
        <translation>trouvée, %1</translation>
    </message>
</context>
<context>
    <name>CheckScore</name>
    <message>
        <source>Je komt op plaats %1 in de Top 10</source>
        <translation>Vous entrez dans le Top 10 à la place %1</translation>
    </message>
    <message>
        <source>Geef je voornaam</source>
        <translation>Entrez votre prénom</translation>
    </message>
</context>
<context>
    <name>Game</name>
    <message>
        <source>Error: Invalid level!</source>
        <translation>Erreur&#xa0;: niveau non valide&#xa0;!</translation>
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
        <translation>Bonus de niveau de départ %1%
<byte value="xd"/>
<byte value="xd"/>Points&#xa0;: %2
<byte value="xd"/>Bonus&#xa0;: %3
<byte value="xd"/>Total&#xa0;: %4</translation>
    </message>
    <message>
        <source>Je gaat nu naar niveau %1</source>
        <translation>Vous passez au niveau %1</translation>
    </message>
    <message>
        <source> G a m e   o v e r ! </source>
        <translation> P a r t i e   t e r m i n é e ! </translation>
    </message>
</context>
<context>
    <name>HighScoreStore</name>
    <message>
        <source>de map of het bestand is alleen-lezen</source>
        <translation>le dossier ou le fichier est en lecture seule</translation>
    </message>
    <message>
        <source>de schijf is vol</source>
        <translation>le disque est plein</translation>
    </message>
    <message>
        <source>het bestand wordt te groot</source>
        <translation>le fichier devient trop grand</translation>
    </message>
    <message>
        <source>er staat een bestand waar een map hoort</source>
        <translation>un fichier se trouve à la place d&apos;un dossier</translation>
    </message>
    <message>
        <source>het slot %1 blijft bezet</source>
        <translation>le verrou %1 reste pris</translation>
    </message>
    <message>
        <source>De Top 10 is niet bewaard: het bestand %1 kon niet worden gelezen.</source>
        <translation>Le Top 10 n&apos;a pas été enregistré&#xa0;: le fichier %1 n&apos;a pas pu être lu.</translation>
    </message>
    <message>
        <source>De Top 10 is niet bewaard in %1: %2.</source>
        <translation>Le Top 10 n&apos;a pas été enregistré dans %1&#xa0;: %2.</translation>
    </message>
    <message>
        <source>het bestand is te groot voor een Top 10</source>
        <translation>le fichier est trop volumineux pour un Top 10</translation>
    </message>
    <message>
        <source>er staat geen gewoon bestand</source>
        <translation>ce n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>het bestand is beschadigd of onvolledig</source>
        <translation>le fichier est endommagé ou incomplet</translation>
    </message>
    <message>
        <source>er staat een map waar het bestand hoort</source>
        <translation>un dossier se trouve à la place du fichier</translation>
    </message>
    <message>
        <source>het bestand is een koppeling naar buiten zijn map</source>
        <translation>le fichier est un lien vers l&apos;extérieur de son dossier</translation>
    </message>
    <message>
        <source>de schijf geeft een lees- of schrijffout</source>
        <translation>le disque signale une erreur de lecture ou d&apos;écriture</translation>
    </message>
    <message>
        <source>systeemfout %1 (%2)</source>
        <translation>erreur système %1 (%2)</translation>
    </message>
    <message>
        <source>Het oude bestand is bewaard als %1.</source>
        <translation>L&apos;ancien fichier a été conservé sous le nom %1.</translation>
    </message>
    <message>
        <source>Het kon niet opzij worden gezet: %1. De Top 10 wordt daarom niet bewaard.</source>
        <translation>Le fichier n&apos;a pas pu être mis de côté&#xa0;: %1. Le Top 10 ne sera donc pas enregistré.</translation>
    </message>
    <message>
        <source>De Top 10 in %1 kon niet worden gelezen: %2.</source>
        <translation>Le Top 10 dans %1 n&apos;a pas pu être lu&#xa0;: %2.</translation>
    </message>
    <message>
        <source>De Top 10 is bewaard in %1. Het bestand dat daar stond kon niet worden gelezen (%2) en is bewaard als %3.</source>
        <translation>Le Top 10 a été enregistré dans %1. Le fichier qui s&apos;y trouvait n&apos;a pas pu être lu (%2) et a été conservé sous le nom %3.</translation>
    </message>
    <message>
        <source>de sleutel is alleen-lezen</source>
        <translation>la clé est en lecture seule</translation>
    </message>
    <message>
        <source>De oude waarden zijn bewaard onder %1.</source>
        <translation>Les anciennes valeurs ont été conservées sous %1.</translation>
    </message>
    <message>
        <source>De Top 10 is niet bewaard: de sleutel %1 kon niet worden gelezen.</source>
        <translation>Le Top 10 n&apos;a pas été enregistré&#xa0;: la clé %1 n&apos;a pas pu être lue.</translation>
    </message>
    <message>
        <source>De Top 10 is bewaard in %1. De waarden die daar stonden konden niet worden gelezen (%2) en zijn bewaard onder %3.</source>
        <translation>Le Top 10 a été enregistré dans %1. Les valeurs qui s&apos;y trouvaient n&apos;ont pas pu être lues (%2) et ont été conservées sous %3.</translation>
    </message>
</context>
<context>
    <name>PhotoChoice</name>
    <message>
        <source>Kies een map met foto&apos;s</source>
        <translation>Choisissez un dossier de photos</translation>
    </message>
    <message>
        <source>Foto&apos;s laden…</source>
        <translation>Chargement…</translation>
    </message>
    <message>
        <source>De foto&apos;s uit %1 worden klaargemaakt…</source>
        <translation>Préparation des photos de %1…</translation>
    </message>
    <message>
        <source>Het spel gebruikt de ingebouwde foto&apos;s.</source>
        <translation>Le jeu utilise les photos intégrées.</translation>
    </message>
</context>
<context>
    <name>Photos</name>
    <message>
        <source>%1 is niet (meer) te vinden.</source>
        <translation>%1 est introuvable.</translation>
    </message>
    <message>
        <source>%1 kan niet gelezen worden.</source>
        <translation>Impossible de lire %1.</translation>
    </message>
    <message>
        <source>te groot</source>
        <translation>trop volumineux</translation>
    </message>
    <message>
        <source>afgebroken</source>
        <translation>tronqué</translation>
    </message>
    <message>
        <source>te klein</source>
        <translation>trop petit</translation>
    </message>
    <message>
        <source>onleesbaar</source>
        <translation>illisible</translation>
    </message>
    <message>
        <source>%1 bestanden uit %2</source>
        <translation>%1 fichiers de %2</translation>
    </message>
    <message>
        <source>%1 heeft te weinig bruikbare foto&apos;s: %2, en er zijn er %3 nodig.</source>
        <translation>%1 contient trop peu de photos utilisables&#xa0;: %2, alors qu&apos;il en faut %3.</translation>
    </message>
</context>
<context>
    <name>Platform</name>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>«&#xa0;%1&#xa0;» n&apos;est pas un nombre entier valide</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Erreur inconnue</translation>
    </message>
    <message>
        <source>Invalid JPEG picture: no data</source>
        <translation>Image JPEG non valide&#xa0;: aucune donnée</translation>
    </message>
    <message>
        <source>Invalid JPEG picture: %1</source>
        <translation>Image JPEG non valide&#xa0;: %1</translation>
    </message>
    <message>
        <source>Cannot read picture &apos;%1&apos;: %2</source>
        <translation>Impossible de lire l&apos;image «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>Registry</name>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>Impossible d&apos;écrire les données de «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Failed to get data for &apos;%1&apos;</source>
        <translation>Impossible de lire les données de «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Invalid data type for &apos;%1&apos;</source>
        <translation>Type de données non valide pour «&#xa0;%1&#xa0;»</translation>
    </message>
</context>
<context>
    <name>TEasterEggsForm</name>
    <message>
        <source>This software is made by</source>
        <translation>Ce logiciel a été créé par</translation>
    </message>
    <message>
        <source>Click here to download the latest version of %1.</source>
        <translation>Cliquez ici pour télécharger la dernière version de %1.</translation>
    </message>
    <message>
        <source>Information:</source>
        <translation>Informations&#xa0;:</translation>
    </message>
    <message>
        <source>Screenshot:</source>
        <translation>Capture d&apos;écran&#xa0;:</translation>
    </message>
    <message>
        <source>Download:</source>
        <translation>Téléchargement&#xa0;:</translation>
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
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Punten</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>Naam</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Niveau</source>
        <translation>Niveau</translation>
    </message>
    <message>
        <source>Toets %1</source>
        <translation>Touche %1</translation>
    </message>
    <message>
        <source>Rijen met de pijltjestoetsen, sluiten met toets %1</source>
        <translation>Lignes avec les flèches, fermer avec la touche %1</translation>
    </message>
    <message>
        <source>Plaats %1: leeg</source>
        <translation>Place %1&#xa0;: vide</translation>
    </message>
    <message>
        <source>Plaats %1: %2 punten, niveau %3</source>
        <translation>Place %1&#xa0;: %2 points, niveau %3</translation>
    </message>
    <message>
        <source>Plaats %1: %2 punten, %3, niveau %4</source>
        <translation>Place %1&#xa0;: %2 points, %3, niveau %4</translation>
    </message>
</context>
<context>
    <name>TTwinGlimpseForm</name>
    <message>
        <source>&amp;Spel</source>
        <translation>&amp;Jeu</translation>
    </message>
    <message>
        <source>&amp;Nieuw spel</source>
        <translation>&amp;Nouvelle partie</translation>
    </message>
    <message>
        <source>&amp;Oefenen</source>
        <translation>En&amp;traînement</translation>
    </message>
    <message>
        <source>&amp;Beginner</source>
        <translation>&amp;Débutant</translation>
    </message>
    <message>
        <source>&amp;Gevorderde</source>
        <translation>&amp;Confirmé</translation>
    </message>
    <message>
        <source>&amp;Expert</source>
        <translation>&amp;Expert</translation>
    </message>
    <message>
        <source>&amp;Top 10</source>
        <translation>&amp;Top 10</translation>
    </message>
    <message>
        <source>&amp;Einde</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Info</source>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <source>Fouten:</source>
        <translation>Erreurs&#xa0;:</translation>
    </message>
    <message>
        <source>Punten:</source>
        <translation>Points&#xa0;:</translation>
    </message>
    <message>
        <source>Niveau:</source>
        <translation>Niveau&#xa0;:</translation>
    </message>
    <message>
        <source>Tijd</source>
        <translation>Temps</translation>
    </message>
    <message>
        <source>nog 1 seconde</source>
        <translation>encore 1 seconde</translation>
    </message>
    <message>
        <source>nog %1 seconden</source>
        <translation>encore %1 secondes</translation>
    </message>
    <message>
        <source>Oefenen</source>
        <translation>Entraînement</translation>
    </message>
    <message>
        <source>Foto&apos;s uit een &amp;map…</source>
        <translation>Photos d&apos;un &amp;dossier…</translation>
    </message>
    <message>
        <source>Ingebouwde &amp;foto&apos;s</source>
        <translation>Photos &amp;intégrées</translation>
    </message>
    <message>
        <source>%1, %2, %3, niveau %4</source>
        <translation>%1, %2, %3, niveau %4</translation>
    </message>
</context>
<context>
    <name>TfrmAbout</name>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>More freeware and updates</source>
        <translation>Logiciels gratuits et mises à jour</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
</context>
</TS>
