<?php
// The router of `php -S` over DAViCal's htdocs: a request under /.well-known/ goes to caldav.php with that path
// as its PATH_INFO, as the web server rule DAViCal documents does (caldav.php answers /.well-known/carddav with
// a redirect to itself); everything else is served as it is.
$path = parse_url($_SERVER['REQUEST_URI'], PHP_URL_PATH);
if (strncmp($path, '/.well-known/', 13) === 0) {
    $_SERVER['SCRIPT_NAME'] = '/caldav.php';
    $_SERVER['SCRIPT_FILENAME'] = $_SERVER['DOCUMENT_ROOT'] . '/caldav.php';
    $_SERVER['PHP_SELF'] = '/caldav.php' . $path;
    $_SERVER['PATH_INFO'] = $path;
    chdir($_SERVER['DOCUMENT_ROOT']);
    require $_SERVER['DOCUMENT_ROOT'] . '/caldav.php';
    return true;
}
return false;
