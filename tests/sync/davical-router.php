<?php
// The router of `php -S` over DAViCal's htdocs: the well-known CardDAV and CalDAV addresses go to caldav.php,
// as the web server rules DAViCal ships with do; everything else is served as it is.
if (strncmp($_SERVER['REQUEST_URI'], '/.well-known/', 13) === 0) {
    chdir($_SERVER['DOCUMENT_ROOT']);
    require $_SERVER['DOCUMENT_ROOT'] . '/caldav.php';
    return true;
}
return false;
